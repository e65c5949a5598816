// Contact-begin events: when they fire, what impulse they carry, who receives them.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/WorldImpl.h"

// Bullet counts the continuous sweeps of fast bodies here.
extern int gNumClampedCcdMotions;

using namespace eng;
using physics_test::EventLog;

namespace {

struct DropCase {
    const char* name;
    float mass;
    float height;  // of the box's underside above the floor
    float size;
};

class DropTest : public physics_test::PhysicsTest, public ::testing::WithParamInterface<DropCase> {};

}  // namespace

// A box falling onto the floor begins one contact whose impulse is its momentum at impact (m·v),
// and keeps resting there without beginning again.
TEST_P(DropTest, OneContactWithTheMomentumOfTheFall) {
    const DropCase& c = GetParam();
    Object* floor = Floor();
    Object* box = Box("Box", {0, c.height + c.size / 2, 0}, glm::vec3(c.size), c.mass);
    auto* boxLog = box->Add<EventLog>();
    auto* floorLog = floor->Add<EventLog>();

    Run(3.0f);

    const float expected = c.mass * std::sqrt(2.0f * 9.81f * c.height);
    ASSERT_EQ(boxLog->contacts.size(), 1u);
    EXPECT_NEAR(boxLog->contacts[0].impulse, expected, 0.1f * expected);
    EXPECT_EQ(boxLog->contacts[0].other, floor->Get<Collider>());
    EXPECT_EQ(boxLog->contacts[0].otherObject, floor);
    EXPECT_EQ(boxLog->contacts[0].otherBody, nullptr);
    // The normal points from the floor to the box; the box was moving down into it.
    EXPECT_GT(boxLog->contacts[0].normal.y, 0.9f);
    EXPECT_LT(boxLog->contacts[0].relativeVelocity.y, -0.5f * expected / c.mass);

    // The floor hears of the same contact from its side.
    ASSERT_EQ(floorLog->contacts.size(), 1u);
    EXPECT_EQ(floorLog->contacts[0].other, box->Get<Collider>());
    EXPECT_EQ(floorLog->contacts[0].otherBody, box->Get<RigidBody>());
    EXPECT_FLOAT_EQ(floorLog->contacts[0].impulse, boxLog->contacts[0].impulse);
    EXPECT_LT(floorLog->contacts[0].normal.y, -0.9f);

    // At rest on top of the floor.
    EXPECT_NEAR(box->Position().y, c.size / 2, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Drops, DropTest,
                         ::testing::Values(DropCase{"OneKiloTwoMetres", 1.0f, 2.0f, 0.2f},
                                           DropCase{"LargeBox", 1.0f, 2.0f, 1.0f},
                                           DropCase{"HeavyShortDrop", 3.0f, 0.5f, 0.3f},
                                           DropCase{"SmallShard", 0.05f, 1.2f, 0.05f}),
                         [](const auto& info) { return std::string(info.param.name); });

using ContactTest = physics_test::PhysicsTest;

// A fast body with continuous collision detection stops at a thin wall instead of passing it,
// and the contact carries its whole momentum; without it the same throw goes through. In open
// space it is swept once a step (Bullet's own way sweeps it twice: ahead of the solver and after).
TEST_F(ContactTest, ContinuousBodyStopsAtThinWall) {
    struct Case {
        const char* name;
        bool continuous;
        bool sweepOnce;
        bool stops;
        int sweepsPerStep;  // while it flies
    };
    const Case cases[] = {
        {"continuous", true, true, true, 1},
        {"continuous, swept as Bullet does", true, false, true, 2},
        {"discrete", false, true, false, 0},
    };
    auto& bullet = static_cast<DynamicsWorld&>(world.Impl().Bullet());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bullet.sweepOnce = c.sweepOnce;
        Scene local;
        Object* wall = local.Create("Wall");
        wall->SetPosition({3, 0, 0});
        wall->Add<BoxCollider>()->size = {0.05f, 4, 4};
        // Started so that, 0.25 m per step, its discrete positions skip the wall.
        Object* brick = local.Create("Brick");
        brick->SetPosition({0.1f, 0, 0});
        auto* body = brick->Add<RigidBody>();
        body->mass = 2.0f;
        body->useGravity = false;
        body->continuous = c.continuous;
        brick->Add<BoxCollider>()->size = glm::vec3(0.1f);
        auto* log = brick->Add<EventLog>();
        body->SetVelocity({15, 0, 0});

        // Flying through open space towards the wall, 0.25 m a step: more than its half thickness.
        const int sweepsBefore = gNumClampedCcdMotions;
        int steps = 0;
        for (; steps < 20 && brick->Position().x < 2.5f; ++steps) world.Step();
        EXPECT_EQ(gNumClampedCcdMotions - sweepsBefore, c.sweepsPerStep * steps);
        Run(1.0f);

        if (c.stops) {
            EXPECT_LT(brick->Position().x, 3.0f);
            ASSERT_EQ(log->contacts.size(), 1u);
            EXPECT_GE(log->contacts[0].impulse, 0.95f * 30.0f);
            EXPECT_EQ(log->contacts[0].other, wall->Get<Collider>());
        } else {
            EXPECT_GT(brick->Position().x, 3.0f);
        }
        local.RunDeferred();
    }
    bullet.sweepOnce = true;
}

// A fast body whose motion the solver changes after it was swept ahead is swept again: gravity's
// pull over a step leaves it within half its swept sphere of the path swept ahead, a pull forty
// times as strong does not.
TEST_F(ContactTest, FastBodyTurnedAfterTheSweepAheadIsSweptAgain) {
    struct Case {
        const char* name;
        float gravity;
        int sweepsPerStep;
    };
    const Case cases[] = {
        {"the usual pull", 9.81f, 1},
        {"forty times as strong", 400.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.SetGravity({0, -c.gravity, 0});
        Scene local;
        Object* brick = local.Create("Brick");
        auto* body = brick->Add<RigidBody>();
        body->mass = 2.0f;
        body->continuous = true;
        brick->Add<BoxCollider>()->size = glm::vec3(0.1f);
        body->SetVelocity({15, 0, 0});
        const int sweepsBefore = gNumClampedCcdMotions;
        for (int i = 0; i < 5; ++i) world.Step();
        EXPECT_EQ(gNumClampedCcdMotions - sweepsBefore, 5 * c.sweepsPerStep);
        local.RunDeferred();
    }
    world.SetGravity({0, -9.81f, 0});
}

// Contact-begin is per pair of colliders: a compound body reports each of its colliders, and the
// event reaches both the collider's object and the body's object.
TEST_F(ContactTest, CompoundChildrenReportTheirOwnCollider) {
    Object* floor = Floor();
    auto* floorLog = floor->Add<EventLog>();
    Object* table = Box("Table", {0, 1.0f, 0}, {1.0f, 0.1f, 1.0f}, 5.0f);
    auto* tableLog = table->Add<EventLog>();
    std::vector<Object*> legs;
    for (glm::vec2 corner : {glm::vec2(0.4f, 0.4f), glm::vec2(-0.4f, 0.4f), glm::vec2(0.4f, -0.4f), glm::vec2(-0.4f, -0.4f)})
        legs.push_back(Box("Leg", {corner.x, 0.6f, corner.y}, {0.1f, 0.7f, 0.1f}, 0, 0, table));
    auto* legLog = legs[0]->Add<EventLog>();

    Run(2.0f);

    for (Object* leg : legs) {
        EXPECT_EQ(leg->Get<Collider>()->AttachedRigidBody(), table->Get<RigidBody>());
        // Each leg touches the floor once, as itself.
        EXPECT_EQ(floorLog->ContactsWith(leg->Get<Collider>()), 1);
        EXPECT_NEAR(leg->Position().y, 0.35f, 0.01f);
    }
    // The top never touches the floor.
    EXPECT_EQ(floorLog->ContactsWith(table->Get<Collider>()), 0);
    // The leg's object hears of its own contact, the body's object of all four legs'.
    EXPECT_EQ(legLog->ContactsWith(floor->Get<Collider>()), 1);
    EXPECT_EQ(tableLog->ContactsWith(floor->Get<Collider>()), 4);
    EXPECT_NEAR(table->Position().y, 0.75f, 0.01f);
}

// Bodies that part and meet again begin a new contact; bodies at rest never do.
TEST_F(ContactTest, BeginsAgainOnlyAfterParting) {
    Floor();
    Object* ball = Sphere("Ball", {0, 1.0f, 0}, 0.1f, 1.0f);
    ball->Get<SphereCollider>()->restitution = 0.0f;
    auto* log = ball->Add<EventLog>();
    Run(2.0f);
    ASSERT_EQ(log->contacts.size(), 1u);

    // Thrown up again, it lands again.
    ball->Get<RigidBody>()->SetVelocity({0, 4, 0});
    Run(2.0f);
    EXPECT_EQ(log->contacts.size(), 2u);
}

// Handlers may destroy, remove or hide anything while the events of a step are handed out.
TEST_F(ContactTest, HandlersMayDestroyBodiesDuringDispatch) {
    enum class Act { RemoveOwnBody, RemoveOtherCollider, HideOther, DisableOwnCollider, DestroySelf, DestroyOtherNow };
    for (Act act : {Act::RemoveOwnBody, Act::RemoveOtherCollider, Act::HideOther, Act::DisableOwnCollider,
                    Act::DestroySelf, Act::DestroyOtherNow}) {
        SCOPED_TRACE(int(act));
        Scene local;
        Object* floor = local.Create("Floor");
        floor->SetPosition({0, -0.5f, 0});
        floor->Add<BoxCollider>()->size = {40, 1, 40};
        // A row of boxes that all land in the same step, each pair also touching its neighbour.
        std::vector<Object*> boxes;
        for (int i = 0; i < 8; ++i) {
            Object* b = local.Create("Box" + std::to_string(i));
            b->SetPosition({i * 0.2f, 1.0f, 0});
            b->Add<RigidBody>();
            b->Add<BoxCollider>()->size = glm::vec3(0.2f);
            boxes.push_back(b);
        }
        int handled = 0;
        for (Object* b : boxes) {
            auto* log = b->Add<EventLog>();
            log->onContact = [&, b](const Contact& c) {
                ++handled;
                switch (act) {
                    case Act::RemoveOwnBody: b->RemoveComponent(b->Get<RigidBody>()); break;
                    case Act::RemoveOtherCollider: c.otherObject->RemoveComponent(c.other); break;
                    case Act::HideOther: c.otherObject->SetActive(false); break;
                    case Act::DisableOwnCollider: b->Get<Collider>()->SetEnabled(false); break;
                    case Act::DestroySelf: local.Destroy(b); break;
                    case Act::DestroyOtherNow:
                        // Freed at once: later events of the step name a collider that is gone.
                        local.Destroy(c.otherObject);
                        local.RunDeferred();
                        break;
                }
            };
        }
        Run(2.0f);
        EXPECT_GT(handled, 0);
        local.RunDeferred();
        Run(0.5f);
    }
}
