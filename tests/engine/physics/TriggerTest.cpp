// Trigger volumes: entries are reported once per entering collider, to both sides.
#include "PhysicsFixture.h"

using namespace eng;
using physics_test::EventLog;

using TriggerTest = physics_test::PhysicsTest;

namespace {

Object* TriggerBox(Scene& scene, const std::string& name, const glm::vec3& position, const glm::vec3& size) {
    Object* o = scene.Create(name);
    o->SetPosition(position);
    auto* c = o->Add<BoxCollider>();
    c->size = size;
    c->isTrigger = true;
    return o;
}

}  // namespace

// Things fall through a trigger volume onto the floor inside it and lie there: each entering
// collider is reported once, also the two colliders of one compound body, and nothing is pushed.
TEST_F(TriggerTest, EachEnteringColliderIsReportedOnce) {
    Floor();
    Object* volume = TriggerBox(scene, "Volume", {0, 1, 0}, {4, 2, 4});
    auto* volumeLog = volume->Add<EventLog>();
    Collider* volumeCollider = volume->Get<Collider>();

    Object* ball = Sphere("Ball", {0, 4, 0}, 0.2f, 1.0f);
    auto* ballLog = ball->Add<EventLog>();
    Object* chair = Box("Chair", {1, 5, 1}, {0.5f, 0.1f, 0.5f}, 2.0f);
    Object* back = Box("Back", {1, 5.3f, 1.2f}, {0.5f, 0.5f, 0.1f}, 0, 0, chair);
    auto* chairLog = chair->Add<EventLog>();

    Run(4.0f);

    EXPECT_EQ(volumeLog->triggers.size(), 3u);
    EXPECT_EQ(volumeLog->TriggersWith(ball->Get<Collider>()), 1);
    EXPECT_EQ(volumeLog->TriggersWith(chair->Get<Collider>()), 1);
    EXPECT_EQ(volumeLog->TriggersWith(back->Get<Collider>()), 1);
    // The entering side hears of the volume too (the compound's body object for each collider).
    EXPECT_EQ(ballLog->TriggersWith(volumeCollider), 1);
    EXPECT_EQ(chairLog->TriggersWith(volumeCollider), 2);
    // A trigger takes part in no contact: the ball fell through it and lies on the floor.
    EXPECT_EQ(ballLog->ContactsWith(volumeCollider), 0);
    EXPECT_NEAR(ball->Position().y, 0.2f, 0.01f);
}

// A body leaving and entering again is reported again.
TEST_F(TriggerTest, ReenteringIsANewEntry) {
    Object* volume = TriggerBox(scene, "Volume", {0, 0, 0}, {1, 1, 1});
    auto* log = volume->Add<EventLog>();
    Object* ball = Sphere("Ball", {-3, 0, 0}, 0.1f, 1.0f);
    auto* body = ball->Get<RigidBody>();
    body->SetUseGravity(false);
    body->SetVelocity({4, 0, 0});
    Run(1.5f);  // through and out the other side
    body->SetVelocity({-4, 0, 0});
    Run(1.5f);  // and back through
    EXPECT_EQ(log->TriggersWith(ball->Get<Collider>()), 2);
}

// A trigger on a moving body (a kinematic one here) reports what it sweeps over, sleeping bodies
// included; so does a static trigger that game code moves, which is how the exit volume works.
TEST_F(TriggerTest, MovingTriggersFindSleepingBodies) {
    Floor();
    Object* crate = Box("Crate", {0, 0.25f, 0}, glm::vec3(0.5f), 1.0f);
    Run(4.0f);
    ASSERT_TRUE(crate->Get<RigidBody>()->Sleeping());

    struct Case {
        const char* name;
        bool onKinematicBody;
    };
    for (Case c : {Case{"static", false}, Case{"kinematic", true}}) {
        SCOPED_TRACE(c.name);
        Object* sweeper = TriggerBox(scene, std::string("Sweeper-") + c.name, {-5, 0.5f, 0}, {0.5f, 1, 2});
        if (c.onKinematicBody) sweeper->Add<RigidBody>()->isKinematic = true;
        auto* log = sweeper->Add<EventLog>();
        for (int i = 0; i < 60; ++i) {
            sweeper->Translate({10.0f / 60.0f, 0, 0});
            world.Step();
        }
        EXPECT_EQ(log->TriggersWith(crate->Get<Collider>()), 1);
        sweeper->SetActive(false);
    }
}

// Switching the trigger flag at run time turns a solid collider into a volume and back.
TEST_F(TriggerTest, TriggerFlagSwitchesAtRunTime) {
    Floor();
    Object* platform = Box("Platform", {0, 1, 0}, {2, 0.1f, 2}, 0);
    Object* ball = Sphere("Ball", {0, 2, 0}, 0.1f, 1.0f);
    Run(1.5f);
    EXPECT_NEAR(ball->Position().y, 1.15f, 0.01f);  // held by the solid platform

    platform->Get<Collider>()->SetTrigger(true);
    Run(1.5f);
    EXPECT_NEAR(ball->Position().y, 0.1f, 0.01f);  // fell through onto the floor

    platform->Get<Collider>()->SetTrigger(false);
    ball->SetPosition({0, 2, 0});
    Run(1.5f);
    EXPECT_NEAR(ball->Position().y, 1.15f, 0.01f);
}
