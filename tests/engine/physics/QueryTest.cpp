// Ray casts and sphere overlaps.
#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"

using namespace eng;

using QueryTest = physics_test::PhysicsTest;

namespace {
constexpr uint32_t AimMask = Physics::AllLayers & ~(Physics::LayerBit(11) | Physics::LayerBit(12));
}

// A row of boxes along +Z: the ray stops at the first one on a layer in the mask, passes
// triggers, and finds nothing beyond its length.
TEST_F(QueryTest, RayHitsTheFirstColliderInTheMask) {
    Object* thrown = Box("Weapon", {0, 0, 2}, glm::vec3(1), 1.0f, 11);
    Object* ignored = Box("Ignored", {0, 0, 4}, glm::vec3(1), 0, 12);
    Object* shelf = Box("Shelf", {0, 0, 6}, glm::vec3(1), 0, 9);
    Object* volume = Box("Volume", {0, 0, 1}, glm::vec3(1), 0, 0);
    volume->Get<Collider>()->isTrigger = true;
    thrown->Get<RigidBody>()->useGravity = false;

    struct Case {
        const char* name;
        uint32_t mask;
        float maxDistance;
        Object* expected;
        float distance;
    };
    const Case cases[] = {
        {"every layer", Physics::AllLayers, 100.0f, thrown, 1.5f},
        {"aim ignores 11 and 12", AimMask, 100.0f, shelf, 5.5f},
        {"endless aim ray", AimMask, std::numeric_limits<float>::infinity(), shelf, 5.5f},
        {"too short", AimMask, 5.0f, nullptr, 0.0f},
        {"only layer 12", Physics::LayerBit(12), 100.0f, ignored, 3.5f},
        {"no layer", 0u, 100.0f, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 3}, c.maxDistance, c.mask, hit);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.object, c.expected);
        EXPECT_EQ(hit.collider, c.expected->Get<Collider>());
        EXPECT_EQ(hit.rigidBody, c.expected->Get<RigidBody>());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
}

// Triggers are seen by queries only when the world says so.
TEST_F(QueryTest, TriggersCountWhenSwitchedOn) {
    Object* volume = Box("Volume", {0, 0, 3}, glm::vec3(1), 0);
    volume->Get<Collider>()->isTrigger = true;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3}, 0.2f).empty());
    world.SetQueriesHitTriggers(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object, volume);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 0.2f).size(), 1u);
}

// A ray aimed at one part of a compound body names that part, and skips a part whose layer
// is not in the mask.
TEST_F(QueryTest, RayNamesThePartOfACompound) {
    Object* body = Box("Body", {0, 0, 5}, glm::vec3(1), 1.0f, 13);
    body->Get<RigidBody>()->useGravity = false;
    Object* arm = Box("Arm", {2, 0, 5}, glm::vec3(1), 0, 13, body);
    Object* hat = Box("Hat", {4, 0, 5}, glm::vec3(1), 0, 5, body);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, arm->Get<Collider>());
    EXPECT_EQ(hit.rigidBody, body->Get<RigidBody>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_TRUE(Physics::Raycast({4, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, hat->Get<Collider>());
    EXPECT_FALSE(Physics::Raycast({4, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::LayerBit(13)));
}

// The overlap test uses the shapes, not their bounds: a box whose centre lies outside the
// sphere but whose face reaches in is found; a turned box whose bounds reach in but whose
// shape does not is not.
TEST_F(QueryTest, OverlapSphereUsesShapes) {
    Object* reaching = Box("Reaching", {1.3f, 0, 0}, glm::vec3(1), 0, 10);
    Object* turned = Box("Turned", {1.25f, 1.25f, 0}, glm::vec3(1), 0, 10);
    turned->SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    Object* farAway = Box("Far", {0, 0, 3}, glm::vec3(1), 0, 10);
    Object* otherLayer = Box("OtherLayer", {-1.3f, 0, 0}, glm::vec3(1), 0, 9);
    Object* body = Box("Body", {0, -1.2f, 0}, glm::vec3(0.5f), 1.0f, 10);
    (void)farAway;

    std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 0}, 1.0f, Physics::LayerBit(10));
    auto has = [&](Object* o) { return std::count(found.begin(), found.end(), o->Get<Collider>()) == 1; };
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(has(reaching));
    EXPECT_TRUE(has(body));
    EXPECT_FALSE(has(turned));
    EXPECT_FALSE(has(otherLayer));

    found = Physics::OverlapSphere({0, 0, 0}, 1.0f, Physics::LayerBit(9) | Physics::LayerBit(10));
    EXPECT_EQ(found.size(), 3u);
    EXPECT_TRUE(has(otherLayer));
}

// Queries see colliders changed since the last step (they settle changes first).
TEST_F(QueryTest, QueriesSeeChangesBeforeTheNextStep) {
    Object* wall = Box("Wall", {0, 0, 5}, glm::vec3(1), 0);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    wall->Get<Collider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    wall->Get<Collider>()->SetEnabled(true);
    wall->SetPosition({0, 0, 8});
    world.Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}
