// Joints: fixed joints hold, break when overloaded; hinges and cones keep their limits.
#include <glm/geometric.hpp>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"

using namespace eng;

using JointTest = physics_test::PhysicsTest;

namespace {

glm::vec3 RelativePosition(const Object& a, const Object& b) {
    return glm::inverse(a.Rotation()) * (b.Position() - a.Position());
}

}  // namespace

// A body held by a joint to a kinematic body (a hat on an animated head) falls asleep while that
// one stands still, and wakes and follows when it moves again.
TEST_F(JointTest, ABodyHeldToAKinematicBodyFollowsItOutOfSleep) {
    Object* head = Box("Head", {0, 1.5f, 0}, glm::vec3(0.2f), 5.0f);
    head->Get<RigidBody>()->isKinematic = true;
    Object* hat = Box("Hat", {0, 1.7f, 0}, glm::vec3(0.2f), 0.3f);
    hat->Get<RigidBody>()->sleepDelay = 0.5f;
    hat->Add<FixedJoint>()->connectedBody = head->Get<RigidBody>();
    Run(3.0f);
    ASSERT_TRUE(hat->Get<RigidBody>()->Sleeping());
    for (int i = 0; i < 60; ++i) {
        head->Translate({0.01f, 0, 0});
        world.Step();
    }
    EXPECT_NEAR(hat->Position().x, 0.6f, 0.03f);
    EXPECT_NEAR(hat->Position().y, 1.7f, 0.03f);
}

// A hat held to a head by a fixed joint: thrown and tumbling, the two keep their relative pose,
// and they do not collide with each other although they overlap.
TEST_F(JointTest, FixedJointHoldsTwoBodiesTogether) {
    Floor();
    Object* head = Sphere("Head", {0, 2, 0}, 0.15f, 4.0f);
    Object* hat = Box("Hat", {0, 2.18f, 0.05f}, {0.3f, 0.1f, 0.3f}, 0.3f);
    auto* joint = hat->Add<FixedJoint>();
    joint->connectedBody = head->Get<RigidBody>();
    const glm::vec3 before = RelativePosition(*head, *hat);

    world.Step();
    ASSERT_TRUE(joint->Holding());
    head->Get<RigidBody>()->SetVelocity({3, 4, 1});
    head->Get<RigidBody>()->SetAngularVelocity({5, 0, 8});
    Run(3.0f);

    const glm::vec3 after = RelativePosition(*head, *hat);
    EXPECT_NEAR(glm::length(after - before), 0.0f, 0.01f);
    EXPECT_GT(glm::length(head->Position() - glm::vec3(0, 2, 0)), 1.0f);  // it did travel
    EXPECT_FALSE(joint->Broken());
}

// Held to the world, a body hangs; loaded past its break force the joint breaks for good.
TEST_F(JointTest, BreakForce) {
    struct Case {
        float breakForce;
        bool holds;
    };
    for (Case c : {Case{20.0f, true}, Case{5.0f, false}}) {
        SCOPED_TRACE(c.breakForce);
        Scene local;
        Object* lamp = local.Create("Lamp");
        lamp->SetPosition({0, 3, 0});
        lamp->Add<RigidBody>()->mass = 1.0f;  // 9.81 N of weight
        lamp->Add<SphereCollider>()->radius = 0.1f;
        auto* joint = lamp->Add<FixedJoint>();
        joint->breakForce = c.breakForce;
        Run(1.0f);
        EXPECT_EQ(joint->Holding(), c.holds);
        EXPECT_EQ(joint->Broken(), !c.holds);
        if (c.holds) EXPECT_NEAR(lamp->Position().y, 3.0f, 0.01f);
        else EXPECT_LT(lamp->Position().y, 0.0f);
    }
}

// A bar hinged at its left end about +Z, held horizontal: gravity turns it the negative way
// (x towards −y). Limits of [0, 60] stop it at once; [−60, 0] let it swing down to −60°;
// no limits let it hang straight down.
TEST_F(JointTest, HingeLimitsAreRightHandedAboutTheAxis) {
    struct Case {
        const char* name;
        bool useLimits;
        float minAngle;
        float maxAngle;
        float expectedAngle;  // of the bar below the horizontal, in degrees
    };
    const Case cases[] = {{"held up", true, 0.0f, 60.0f, 0.0f},
                          {"swings to the limit", true, -60.0f, 0.0f, 60.0f},
                          {"free", false, 0.0f, 0.0f, 90.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene local;
        Object* bar = local.Create("Bar");
        bar->SetPosition({1, 2, 0});
        auto* body = bar->Add<RigidBody>();
        body->angularDrag = 2.0f;  // settle quickly
        body->drag = 1.0f;
        bar->Add<BoxCollider>()->size = {2.0f, 0.1f, 0.1f};
        auto* hinge = bar->Add<HingeJoint>();
        hinge->anchor = {-1, 0, 0};
        hinge->axis = {0, 0, 1};
        hinge->useLimits = c.useLimits;
        hinge->minAngle = c.minAngle;
        hinge->maxAngle = c.maxAngle;
        Run(6.0f);
        const glm::vec3 along = bar->Rotation() * glm::vec3(1, 0, 0);
        const float below = glm::degrees(std::asin(-along.y));
        EXPECT_NEAR(below, c.expectedAngle, 4.0f);
        // The left end stays on the pivot.
        EXPECT_NEAR(glm::length(bar->TransformPoint({-1, 0, 0}) - glm::vec3(0, 2, 0)), 0.0f, 0.02f);
    }
}

// A ragdoll arm on a cone joint to a kinematic torso swings no further than its swing limit.
TEST_F(JointTest, CharacterJointKeepsTheSwingLimit) {
    struct Case {
        float swingLimit;
        float expectedAngle;  // below the horizontal, in degrees
    };
    for (Case c : {Case{30.0f, 30.0f}, Case{60.0f, 60.0f}}) {
        SCOPED_TRACE(c.swingLimit);
        Scene local;
        Object* torso = local.Create("Torso");
        torso->SetPosition({0, 2, 0});
        torso->Add<RigidBody>()->isKinematic = true;
        torso->Add<BoxCollider>()->size = {0.4f, 0.6f, 0.2f};
        Object* arm = local.Create("Arm");
        arm->SetPosition({0.45f, 2.2f, 0});
        auto* body = arm->Add<RigidBody>();
        body->angularDrag = 2.0f;
        arm->Add<BoxCollider>()->size = {0.5f, 0.1f, 0.1f};
        auto* joint = arm->Add<CharacterJoint>();
        joint->connectedBody = torso->Get<RigidBody>();
        joint->anchor = {-0.25f, 0, 0};
        joint->axis = {1, 0, 0};
        joint->swingAxis = {0, 0, 1};
        joint->swing1Limit = c.swingLimit;
        joint->swing2Limit = c.swingLimit;
        Run(4.0f);
        // Gravity pulls the arm down; it stops at the cone's edge instead of hanging straight.
        const glm::vec3 along = arm->Rotation() * glm::vec3(1, 0, 0);
        EXPECT_NEAR(glm::degrees(std::asin(-along.y)), c.expectedAngle, 5.0f);
        // The shoulder stays where it was.
        EXPECT_NEAR(glm::length(arm->TransformPoint({-0.25f, 0, 0}) - glm::vec3(0.2f, 2.2f, 0)), 0.0f, 0.02f);
    }
}

// A joint waits for its bodies: made before the connected body is in the world, it holds once
// both are; given another target, it is remade there from the poses of that moment.
TEST_F(JointTest, JointWaitsForItsBodiesAndCanBeReconnected) {
    Object* hat = Box("Hat", {0, 2, 0}, glm::vec3(0.2f), 0.2f);
    auto* joint = hat->Add<FixedJoint>();
    Object* head = scene.Create("Head");
    head->SetActive(false);
    head->SetPosition({0, 1.8f, 0});
    auto* headBody = head->Add<RigidBody>();
    headBody->isKinematic = true;
    head->Add<SphereCollider>()->radius = 0.1f;
    joint->connectedBody = headBody;
    world.Step();
    EXPECT_FALSE(joint->Holding());
    head->SetActive(true);
    world.Step();
    ASSERT_TRUE(joint->Holding());
    const float held = hat->Position().y;
    // The head is carried sideways: the hat goes with it.
    for (int i = 0; i < 60; ++i) {
        head->Translate({0, 0, 1.0f / 60.0f});
        world.Step();
    }
    EXPECT_NEAR(hat->Position().y, held, 0.01f);
    EXPECT_NEAR(hat->Position().z, 1.0f, 0.02f);

    // Held to the world where it is now, it stays when the head moves on.
    joint->SetConnectedBody(nullptr);
    for (int i = 0; i < 60; ++i) {
        head->Translate({0, 0, 1.0f / 60.0f});
        world.Step();
    }
    EXPECT_TRUE(joint->Holding());
    EXPECT_NEAR(hat->Position().y, held, 0.01f);
    EXPECT_NEAR(hat->Position().z, 1.0f, 0.02f);
}

// A joint outlives the body it is held to: when that body is destroyed (whether it was in the
// world or never was), the joint lets go of it (its field is empty, it holds nothing, its body
// falls freely, not held to the world), and given another body it holds that one.
TEST_F(JointTest, AJointLetsGoOfADestroyedBody) {
    struct Case {
        const char* name;
        bool headInWorld;
        bool heldBefore;
    };
    const Case cases[] = {{"held head destroyed", true, true}, {"head never in the world", false, false}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* hat = Box("Hat", {x, 2, 0}, glm::vec3(0.2f), 0.2f);
        auto* joint = hat->Add<FixedJoint>();
        Object* head = scene.Create("Head");
        head->SetActive(c.headInWorld);
        head->SetPosition({x, 1.8f, 0});
        auto* headBody = head->Add<RigidBody>();
        headBody->isKinematic = true;
        head->Add<SphereCollider>()->radius = 0.1f;
        joint->connectedBody = headBody;
        world.Step();
        EXPECT_EQ(joint->Holding(), c.heldBefore);

        scene.Destroy(head);
        scene.RunDeferred();
        EXPECT_EQ(joint->connectedBody, nullptr);
        Run(0.5f);
        EXPECT_FALSE(joint->Holding());
        EXPECT_LT(hat->Position().y, 1.0f) << "the hat fell";

        Object* other = Sphere("Other", hat->Position() + glm::vec3(0, -0.2f, 0), 0.1f, 1.0f);
        other->Get<RigidBody>()->isKinematic = true;
        joint->SetConnectedBody(other->Get<RigidBody>());
        world.Step();
        EXPECT_TRUE(joint->Holding());
        x += 2.0f;
    }
}
