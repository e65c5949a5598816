/*
 * Gives the physics world a box and a callback for escaping bodies, and withdraws the box when the
 * volume that set it last is disabled.
 */
#include "game/destruction/KillVolume.h"

#include "engine/core/Trace.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"

namespace {
const KillVolume* active = nullptr;
}

void KillVolume::Reflect(eng::Fields<KillVolume>& f) {
    f.Field("center", &KillVolume::center).Field("size", &KillVolume::size);
}

void KillVolume::Remove(eng::RigidBody& body) {
    eng::Object& o = body.object();
    eng::Trace::Event("escaped", {{"object", o.name}});
    o.SetActive(false);
}

void KillVolume::OnEnable() {
    eng::PhysicsWorld* world = eng::PhysicsWorld::Current();
    if (!world) return;
    const glm::vec3 c = object().Position() + center;
    // A negative size still gives ordered corners: -4 becomes a half extent of 2.
    const glm::vec3 half = 0.5f * glm::abs(size);
    world->SetKillVolume(c - half, c + half, &KillVolume::Remove);
    active = this;
}

void KillVolume::OnDisable() {
    // A volume enabled later has replaced this one's box, and clearing here would drop the newer
    // box.
    if (active != this) return;
    active = nullptr;
    if (eng::PhysicsWorld* world = eng::PhysicsWorld::Current()) world->ClearKillVolume();
}
