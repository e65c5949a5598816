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

// The overlap test names exactly the colliders whose shapes reach into the sphere, whether they
// lie wholly inside it (found by their bounds) or cross its edge (tested exactly): small balls,
// static and moving, at distances along an axis and along a diagonal (where a ball's bounds stick
// out of the sphere before the ball does), and the parts of a compound body on either side.
TEST_F(QueryTest, OverlapSphereFindsWhatReachesInsideAndOnlyThat) {
    constexpr float Radius = 1.0f;
    constexpr float Ball = 0.1f;
    struct Case {
        const char* what;
        float distance;  // of the ball's centre from the sphere's
        bool found;
    };
    const Case cases[] = {
        {"at the centre", 0.0f, true},
        {"deep inside", 0.5f, true},
        {"touching the edge from inside", 0.88f, true},
        {"centre inside, crossing the edge", 0.97f, true},
        {"centre outside, reaching in", 1.07f, true},
        {"just outside", 1.13f, false},
        {"far outside", 2.0f, false},
    };
    const glm::vec3 directions[] = {glm::vec3(1, 0, 0), glm::normalize(glm::vec3(1, 1, 1))};
    struct Placed {
        Object* ball;
        const Case* c;
    };
    std::vector<Placed> placed;
    int n = 0;
    for (const glm::vec3& direction : directions)
        for (const Case& c : cases)
            for (float mass : {0.0f, 1.0f}) {
                // Each ball in a sphere of its own, far from the others, on its own layer pattern.
                const glm::vec3 centre(10.0f * float(n), 0, 0);
                Object* ball = Sphere(c.what, centre + direction * c.distance, Ball, mass, 10);
                if (mass > 0) ball->Get<RigidBody>()->useGravity = false;
                placed.push_back({ball, &c});
                ++n;
            }
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        SCOPED_TRACE(std::string(p.c->what) + (p.ball->Get<RigidBody>() ? ", moving body" : ", static") +
                     (i >= placed.size() / 2 ? ", diagonal" : ", on the axis"));
        const glm::vec3 centre(10.0f * float(i), 0, 0);
        const std::vector<Collider*> found = Physics::OverlapSphere(centre, Radius, Physics::LayerBit(10));
        EXPECT_EQ(found.size(), p.c->found ? 1u : 0u);
        if (!found.empty()) {
            EXPECT_EQ(found[0], p.ball->Get<Collider>());
        }
    }

    // A compound body: the part inside is named, the part outside is not.
    Object* body = Box("Body", {-20, 0, 0}, glm::vec3(0.2f), 1.0f, 10);
    body->Get<RigidBody>()->useGravity = false;
    Object* inside = Box("Inside", {-20, 0.5f, 0}, glm::vec3(0.2f), 0, 10, body);
    Object* outside = Box("Outside", {-20, 2.0f, 0}, glm::vec3(0.2f), 0, 10, body);
    (void)outside;
    const std::vector<Collider*> parts = Physics::OverlapSphere({-20, 0.9f, 0}, 0.5f, Physics::LayerBit(10));
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], inside->Get<Collider>());
}
