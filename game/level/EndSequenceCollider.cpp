/*
 * Derives the volume's velocity from its movement between frames, then breaks touched breakables
 * and adds that motion to their active shards.
 */
#include "game/level/EndSequenceCollider.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "game/destruction/Breakable.h"

void EndSequenceCollider::OnEnable() {
    lastPosition = object().Position();
    velocity = glm::vec3(0.0f);
}

void EndSequenceCollider::OnUpdate() {
    const glm::vec3 now = object().Position();
    // A zero-length frame keeps the previous velocity instead of dividing by zero.
    if (eng::Time::deltaTime > 0.0f) velocity = (now - lastPosition) / eng::Time::deltaTime;
    lastPosition = now;
}

void EndSequenceCollider::OnTrigger(eng::Collider& other) {
    // A broken one is left alone by KillSelf; anything that is not a breakable is ignored.
    Breakable* breakable = other.Get<Breakable>();
    if (!breakable) return;
    // Read before KillSelf, so that only a break caused by this contact pushes shards.
    const bool whole = !breakable->crumbled;
    breakable->KillSelf();
    if (!whole || !breakable->crumbled) return;
    // A velocity of (5, 0, 0) gives a push of (6, 1, 0).
    const glm::vec3 push = velocity * kCarry + glm::vec3(0.0f, kLift, 0.0f);
    for (eng::RigidBody* shard : breakable->Shards())
        if (shard && shard->object().ActiveInHierarchy()) shard->SetVelocity(shard->Velocity() + push);
}
