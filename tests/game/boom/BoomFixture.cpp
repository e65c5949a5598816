/*
 * Builds small scenes for impact and explosion tests out of JSON templates, then reads back what
 * happened. A Piece becomes JSON, group() puts such members under one parent and steps a frame,
 * and member() fetches the live component; single() chains the three. Tests then act through hit()
 * or the breakables themselves and look at the event trace or at doses.
 */
#include "tests/game/boom/BoomFixture.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/S.h"
#include "game/destruction/ActionsAfterImpact.h"
#include "game/destruction/Breakable.h"

using nlohmann::json;

// A derived fixture whose objects must exist before the registry fills, such as a HUD, creates
// them before calling this.
void BoomFixture::SetUp() { BuildRegistry(); }

// The hook from recordPeople() captures this fixture, so if it stayed installed a later explosion
// would write into a destroyed object.
void BoomFixture::TearDown() {
    // Class-wide wiring must not leak into the next test.
    ActionsAfterImpact::SetSendExplosionToPerson({});
    S::SetLevelEndActivatable(nullptr);
}

json BoomFixture::piece(const Piece& p) {
    json shardRefs = json::array();
    json visualRefs = json::array();
    json children = json::array();
    // With the default two shards the x offsets are -0.05 and +0.05, even about the box centre; a
    // third would land at +0.15.
    for (int i = 0; i < p.shards; ++i) {
        const std::string shard = "Shard" + std::to_string(i);
        const std::string visual = "Visual" + std::to_string(i);
        // Shards sit at the box's own centre, spread sideways, so their push direction is known.
        children.push_back({{"name", shard},
                            {"layer", 10},
                            {"active", false},
                            {"position", {p.colliderCenter.x + 0.1 * (i - 0.5), p.colliderCenter.y, p.colliderCenter.z}},
                            {"components",
                             {{{"type", "RigidBody"}, {"mass", 0.2}, {"useGravity", false}},
                              {{"type", "SphereCollider"}, {"radius", 0.04}},
                              {{"type", "MeshRenderer"}}}}});
        children.push_back({{"name", visual}, {"active", false}, {"components", {{{"type", "MeshRenderer"}}}}});
        // References are paths that begin with the piece's own name, such as "Vase/Shard0", so
        // they must match the child names above. Both lists grow together, which keeps shard i and
        // visual i at the same index.
        shardRefs.push_back({{"ref", p.name + "/" + shard}});
        visualRefs.push_back({{"ref", p.name + "/" + visual}});
    }
    return {{"name", p.name},
            {"layer", 9},
            {"position", {p.at.x, p.at.y, p.at.z}},
            {"components",
             {{{"type", "MeshRenderer"}},
              {{"type", "BoxCollider"},
               {"center", {p.colliderCenter.x, p.colliderCenter.y, p.colliderCenter.z}},
               {"size", {p.colliderSize.x, p.colliderSize.y, p.colliderSize.z}}},
              {{"type", "RigidBody"}, {"isKinematic", p.kinematic}, {"useGravity", false}},
              {{"type", p.type}, {"hitpoints", p.hitpoints}, {"shards", shardRefs}, {"shardVisuals", visualRefs}}}},
            {"children", children}};
}

eng::Object* BoomFixture::group(const std::string& name, BreakableType kind, json members) {
    eng::Template* t = MakeTemplate("boom/" + name, {{"name", name},
                                                    {"components", {{{"type", "BreakableParent"}, {"breakableType", eng::EnumName(kind)}}}},
                                                    {"children", std::move(members)}});
    eng::Object* o = scene.Instantiate(*t);
    Run(1, kDt);
    return o;
}

// A missing name records a test failure and returns null without stopping the test. The lookup
// also finds subclasses, such as ChestRoomKey.
Breakable* BoomFixture::member(eng::Object* g, const std::string& name) {
    eng::Object* o = g->Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->Get<Breakable>() : nullptr;
}

Breakable* BoomFixture::single(const Piece& p, BreakableType kind) {
    return member(group("Group" + p.name, kind, json::array({piece(p)})), p.name);
}

eng::RigidBody* BoomFixture::looseBody(const std::string& name, int layer, const glm::vec3& at, float radius) {
    eng::Template* t = MakeTemplate("boom/" + name, {{"name", name},
                                                    {"layer", layer},
                                                    {"components",
                                                     {{{"type", "RigidBody"}, {"mass", 1.0}, {"useGravity", false}},
                                                      {{"type", "SphereCollider"}, {"radius", radius}}}}});
    // The quaternion takes w first, so this is no rotation. Unlike group(), no frame is run before
    // returning.
    return scene.Instantiate(*t, at, glm::quat(1, 0, 0, 0))->Get<eng::RigidBody>();
}

eng::Object* BoomFixture::node(const std::string& name, const glm::vec3& at) {
    eng::Object* o = scene.Create(name);
    o->SetPosition(at);
    return o;
}

// Delivers the contact directly, with no physics step, so a test can check the result right after
// the call. Only the impulse is set.
void BoomFixture::hit(eng::Object& o, float impulse) {
    eng::Contact contact;
    contact.impulse = impulse;
    o.SendContact(contact);
}

int BoomFixture::breaksOf(const std::string& object) const {
    int n = 0;
    // Each comparison adds 0 or 1; objects sharing a name are counted together.
    for (const auto& e : trace.Named("break")) n += e["object"] == object;
    return n;
}

void BoomFixture::recordPeople() {
    ActionsAfterImpact::SetSendExplosionToPerson(
        [this](eng::Object& bodyPart, float force, float radius, const glm::vec3& point, float damage) {
            // The values follow PersonDose's field order. The body part is a plain pointer, usable
            // only while that object lives.
            doses.push_back({&bodyPart, force, radius, point, damage});
        });
}
