// Rigid bodies: pushes, switches, teleports, sleeping, and how poses reach the scene.
#include <glm/geometric.hpp>

#include "PhysicsFixture.h"

using namespace eng;

using BodyTest = physics_test::PhysicsTest;

namespace {

struct ExplosionCase {
    const char* name;
    glm::vec3 position;  // of the body's centre; the explosion is at the origin
    float radius;
    float upwardsModifier;
    ForceMode mode;
};

class ExplosionTest : public physics_test::PhysicsTest, public ::testing::WithParamInterface<ExplosionCase> {};

// The velocity change the documented formula gives a 2 kg body after one step.
glm::vec3 ExpectedDeltaV(const ExplosionCase& c, float strength, float mass, float dt) {
    const float distance = glm::length(c.position);
    float falloff = 1.0f;
    if (c.radius > 0.0f) {
        if (distance > c.radius) return glm::vec3(0.0f);
        falloff = 1.0f - distance / c.radius;
    }
    const glm::vec3 away = c.position - glm::vec3(0.0f, -c.upwardsModifier, 0.0f);
    const glm::vec3 push = glm::normalize(away) * strength * falloff;
    return c.mode == ForceMode::Impulse ? push / mass : push * dt / mass;
}

}  // namespace

TEST_P(ExplosionTest, GivesTheVelocityOfTheFormula) {
    const ExplosionCase& c = GetParam();
    const float strength = 120.0f;
    Object* o = Sphere("Shard", c.position, 0.1f, 2.0f);
    auto* body = o->Get<RigidBody>();
    body->useGravity = false;
    world.Step();  // in the world, at rest
    body->AddExplosionForce(strength, {0, 0, 0}, c.radius, c.upwardsModifier, c.mode);
    world.Step();
    const glm::vec3 expected = ExpectedDeltaV(c, strength, 2.0f, Dt());
    const glm::vec3 v = body->Velocity();
    EXPECT_NEAR(v.x, expected.x, 1e-4f + 1e-4f * glm::length(expected));
    EXPECT_NEAR(v.y, expected.y, 1e-4f + 1e-4f * glm::length(expected));
    EXPECT_NEAR(v.z, expected.z, 1e-4f + 1e-4f * glm::length(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Explosions, ExplosionTest,
    ::testing::Values(ExplosionCase{"HalfwayAsForce", {3, 0, 4}, 10.0f, 0.0f, ForceMode::Force},
                      ExplosionCase{"HalfwayAsImpulse", {3, 0, 4}, 10.0f, 0.0f, ForceMode::Impulse},
                      ExplosionCase{"UpwardModifierLifts", {3, 0, 0}, 10.0f, 4.0f, ForceMode::Force},
                      ExplosionCase{"AtTheEdge", {0, 0, 10}, 10.0f, 0.0f, ForceMode::Impulse},
                      ExplosionCase{"BeyondTheRadius", {0, 12, 0}, 10.0f, 0.0f, ForceMode::Impulse},
                      ExplosionCase{"NoRadiusNoFalloff", {0, 0, 30}, 0.0f, 0.0f, ForceMode::Impulse}),
    [](const auto& info) { return std::string(info.param.name); });

// Switching gravity off and on keeps the velocity the body has at that moment.
TEST_F(BodyTest, GravitySwitchKeepsVelocity) {
    Object* o = Sphere("Weapon", {0, 100, 0}, 0.1f, 1.0f);
    auto* body = o->Get<RigidBody>();
    body->useGravity = false;
    body->SetVelocity({0, 0, 10});
    Run(0.5f);
    // No gravity: a straight line at the thrown speed.
    EXPECT_NEAR(body->Velocity().y, 0.0f, 1e-5f);
    EXPECT_NEAR(o->Position().y, 100.0f, 1e-4f);
    EXPECT_NEAR(o->Position().z, 5.0f, 1e-3f);

    body->SetUseGravity(true);
    EXPECT_EQ(body->Velocity(), glm::vec3(0, 0, 10));
    Run(0.5f);
    EXPECT_NEAR(body->Velocity().y, -9.81f * 0.5f, 1e-3f);
    EXPECT_NEAR(body->Velocity().z, 10.0f, 1e-4f);

    const glm::vec3 falling = body->Velocity();
    body->SetUseGravity(false);
    EXPECT_EQ(body->Velocity(), falling);
    Run(0.5f);
    EXPECT_NEAR(body->Velocity().y, falling.y, 1e-4f);
}

// A kinematic body follows its object, carries what rests on it and ignores gravity; switched
// back to dynamic it falls, and it is pushed by other bodies again.
TEST_F(BodyTest, KinematicSwitch) {
    Floor();
    Object* lift = Box("Lift", {0, 1, 0}, {2, 0.2f, 2}, 10.0f);
    Object* crate = Box("Crate", {0, 1.35f, 0}, glm::vec3(0.5f), 1.0f);
    auto* body = lift->Get<RigidBody>();
    body->isKinematic = true;
    Run(1.0f);
    EXPECT_NEAR(lift->Position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(crate->Position().y, 1.35f, 0.01f);

    for (int i = 0; i < 60; ++i) {
        lift->Translate({0, 1.0f / 60.0f, 0});
        world.Step();
    }
    EXPECT_NEAR(lift->Position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(crate->Position().y, 2.35f, 0.03f);

    // Released while going up at 1 m/s, it goes on up, then falls.
    body->SetKinematic(false);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_NEAR(body->Velocity().y, 1.0f, 1e-3f);
    world.Step();
    EXPECT_NEAR(body->Velocity().y, 1.0f - 9.81f * Dt(), 1e-3f);
    Run(2.0f);
    EXPECT_NEAR(lift->Position().y, 0.1f, 0.01f);

    body->SetKinematic(true);
    Run(0.5f);
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
    EXPECT_NEAR(lift->Position().y, 0.1f, 0.01f);
}

// Moving a dynamic body's object teleports it and keeps its velocity; moving a parent object
// takes the body along.
TEST_F(BodyTest, GameCodeMovesTeleport) {
    Object* holder = scene.Create("Holder");
    Object* o = Box("Ball", {0, 0, 0}, glm::vec3(0.2f), 1.0f, 0, holder);
    auto* body = o->Get<RigidBody>();
    body->useGravity = false;
    body->SetVelocity({1, 0, 0});
    Run(1.0f);
    EXPECT_NEAR(o->Position().x, 1.0f, 1e-3f);

    o->SetPosition({0, 5, 0});
    world.Step();
    EXPECT_NEAR(o->Position().x, 1.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(o->Position().y, 5.0f, 1e-4f);
    EXPECT_EQ(body->Velocity(), glm::vec3(1, 0, 0));

    holder->SetPosition({0, 0, 3});
    world.Step();
    EXPECT_NEAR(o->Position().z, 3.0f, 1e-4f);
}

// A body at rest falls asleep; a push, a velocity or a moved floor wakes it.
TEST_F(BodyTest, SleepingAndWaking) {
    Object* floor = Floor();
    Object* crate = Box("Crate", {0, 0.25f, 0}, glm::vec3(0.5f), 1.0f);
    auto* body = crate->Get<RigidBody>();
    Run(4.0f);
    EXPECT_TRUE(body->Sleeping());

    body->AddForce({0, 0, 1}, ForceMode::Impulse);
    EXPECT_FALSE(body->Sleeping());
    world.Step();
    EXPECT_GT(crate->Position().z, 0.0f);
    Run(4.0f);
    ASSERT_TRUE(body->Sleeping());

    // The floor drops away under the sleeping crate: it falls.
    floor->SetPosition({0, -2.5f, 0});
    Run(1.0f);
    EXPECT_LT(crate->Position().y, -1.0f);
}

// Still kinematic bodies (furniture that has not broken yet) let what rests on or against them
// sleep; moving one wakes it, and it wakes and carries what rests on it.
TEST_F(BodyTest, SleepingOnAndBesideStillKinematicBodies) {
    Floor();
    Object* cupboard = Box("Cupboard", {0, 0.5f, 0}, glm::vec3(1.0f), 10.0f);
    cupboard->Get<RigidBody>()->isKinematic = true;
    Object* onTop = Box("Jar", {0, 1.1f, 0}, glm::vec3(0.2f), 0.5f);
    Object* beside = Box("Shard", {0.6f, 0.1f, 0}, glm::vec3(0.2f), 0.5f);
    Run(6.0f);
    EXPECT_TRUE(onTop->Get<RigidBody>()->Sleeping());
    EXPECT_TRUE(beside->Get<RigidBody>()->Sleeping());

    for (int i = 0; i < 30; ++i) {
        cupboard->Translate({0, 1.0f / 60.0f, 0});
        world.Step();
    }
    EXPECT_FALSE(onTop->Get<RigidBody>()->Sleeping());
    EXPECT_NEAR(cupboard->Position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(onTop->Position().y, 1.6f, 0.03f);
    EXPECT_NEAR(beside->Position().y, 0.1f, 0.01f);
}

// A kinematic body that moves every step (an animated person's bone) wakes only what it
// touches: a sleeping shard beside it, within the contact margin but not touched, sleeps on; one
// it moves into wakes and is pushed away.
TEST_F(BodyTest, MovingKinematicBodiesWakeOnlyWhatTheyTouch) {
    Floor();
    Object* leg = Box("Leg", {0, 0.5f, 0}, {0.2f, 1.0f, 0.2f}, 5.0f);
    leg->Get<RigidBody>()->isKinematic = true;
    // 3 cm from the leg's side: the two bounds, grown by Bullet's 2 cm contact margin, overlap;
    // the shapes are too far apart for contact points.
    Object* near = Box("Near", {0.23f, 0.05f, 0}, glm::vec3(0.1f), 0.2f);
    Object* ahead = Box("Ahead", {-0.4f, 0.05f, 0}, glm::vec3(0.1f), 0.2f);
    Run(3.0f);
    ASSERT_TRUE(near->Get<RigidBody>()->Sleeping());
    ASSERT_TRUE(ahead->Get<RigidBody>()->Sleeping());
    // The leg sways up and down on the spot for two seconds.
    for (int i = 0; i < 120; ++i) {
        leg->SetPosition({0, 0.5f + 0.002f * float(i % 2), 0});
        world.Step();
    }
    EXPECT_TRUE(near->Get<RigidBody>()->Sleeping());
    EXPECT_NEAR(near->Position().x, 0.23f, 1e-4f);
    // Then it walks into the other shard.
    for (int i = 0; i < 30; ++i) {
        leg->Translate({-0.01f, 0, 0});
        world.Step();
    }
    EXPECT_FALSE(ahead->Get<RigidBody>()->Sleeping());
    EXPECT_LT(ahead->Position().x, -0.44f);
    EXPECT_TRUE(near->Get<RigidBody>()->Sleeping());
}

// Bodies share an island (and so sleep and wake together) when they touch, not when their
// bounds merely overlap: a crate kept spinning on the spot does not keep the crate beside it
// awake, one dropped onto a sleeping crate wakes it in the step they meet, and a crate pushed
// out from under a sleeping one takes it along into the fall.
TEST_F(BodyTest, IslandsAreJoinedByTouchNotByNearness) {
    Floor();
    // 3 cm apart: the bounds, grown by the contact margin, overlap; the boxes do not touch.
    Object* spinner = Box("Spinner", {0, 0.1f, 0}, glm::vec3(0.2f), 1.0f);
    Object* beside = Box("Beside", {0.23f, 0.1f, 0}, glm::vec3(0.2f), 1.0f);
    Object* target = Box("Target", {2, 0.1f, 0}, glm::vec3(0.2f), 1.0f);
    Object* base = Box("Base", {-2, 0.1f, 0}, glm::vec3(0.2f), 1.0f);
    Object* rider = Box("Rider", {-2, 0.3f, 0}, glm::vec3(0.2f), 0.2f);
    Run(3.0f);
    for (Object* o : {spinner, beside, target, base, rider}) ASSERT_TRUE(o->Get<RigidBody>()->Sleeping()) << o->name;

    // The spinner turns about its upright axis, slowly enough to stay clear of its neighbour.
    for (int i = 0; i < 120; ++i) {
        spinner->Get<RigidBody>()->SetAngularVelocity({0, 0.05f, 0});
        world.Step();
    }
    EXPECT_FALSE(spinner->Get<RigidBody>()->Sleeping());
    EXPECT_TRUE(beside->Get<RigidBody>()->Sleeping()) << "kept awake by a body it does not touch";

    // A crate dropped onto the sleeping target wakes it when they meet.
    Object* dropped = Box("Dropped", {2, 0.6f, 0}, glm::vec3(0.2f), 5.0f);
    bool woke = false;
    for (int i = 0; i < 40 && !woke; ++i) {
        world.Step();
        woke = !target->Get<RigidBody>()->Sleeping();
        if (woke) {
            EXPECT_LT(dropped->Position().y, 0.31f) << "woken before the two met";
        }
    }
    EXPECT_TRUE(woke);

    // The base is pulled out from under the sleeping rider, which falls to the floor.
    for (int i = 0; i < 30; ++i) {
        base->Get<RigidBody>()->SetVelocity({3, 0, 0});
        world.Step();
    }
    Run(1.0f);
    EXPECT_NEAR(rider->Position().y, 0.1f, 0.02f) << "the rider hangs where the base was";
}

// Two bodies falling side by side, near enough for a contact manifold but not touching, are two
// islands; each is solved once and falls with gravity alone.
TEST_F(BodyTest, BodiesNearEachOtherFallWithGravityOnce) {
    Object* a = Box("A", {0, 10, 0}, glm::vec3(0.2f), 1.0f);
    Object* b = Box("B", {0.23f, 10, 0}, glm::vec3(0.2f), 1.0f);
    Object* c = Box("C", {0.46f, 10, 0}, glm::vec3(0.2f), 1.0f);
    constexpr int steps = 30;
    for (int i = 0; i < steps; ++i) world.Step();
    const float expected = -9.81f * float(steps) / 60.0f;
    for (Object* o : {a, b, c}) EXPECT_NEAR(o->Get<RigidBody>()->Velocity().y, expected, 0.01f) << o->name;
}

// A body that leaves (hidden) wakes what lies beside it only where the layers let the two meet:
// a shard that passes through it by the layer rules cannot have rested on it and sleeps on.
TEST_F(BodyTest, LeavingBodiesWakeOnlyWhatMeetsThem) {
    constexpr int kPassLayer = 10;
    // The crate is on layer 1, which kPassLayer passes through; everything rests on the floor.
    world.SetLayersCollide(kPassLayer, 1, false);
    Floor();
    Object* crate = Box("Crate", {0, 0.25f, 0}, glm::vec3(0.5f), 5.0f, 1);
    Object* meets = Box("Meets", {0.3f, 0.05f, 0}, glm::vec3(0.1f), 0.2f, 0);
    Object* passes = Box("Passes", {-0.3f, 0.05f, 0}, glm::vec3(0.1f), 0.2f, kPassLayer);
    Run(3.0f);
    ASSERT_TRUE(meets->Get<RigidBody>()->Sleeping());
    ASSERT_TRUE(passes->Get<RigidBody>()->Sleeping());
    crate->SetActive(false);
    world.Step();
    EXPECT_FALSE(meets->Get<RigidBody>()->Sleeping());
    EXPECT_TRUE(passes->Get<RigidBody>()->Sleeping());
}

// A sleeping body whose support goes (its collider switched off, its object hidden, its body no
// longer colliding) wakes and falls instead of hanging in the air.
TEST_F(BodyTest, SleepingBodyFallsWhenItsSupportGoes) {
    struct Case {
        const char* name;
        float supportMass;  // 0: a static shelf
        bool kinematic;
        std::function<void(Object& support)> remove;
    };
    const Case cases[] = {
        {"static collider off", 0.0f, false, [](Object& s) { s.Get<Collider>()->SetEnabled(false); }},
        {"static object hidden", 0.0f, false, [](Object& s) { s.SetActive(false); }},
        {"sleeping crate hidden", 5.0f, false, [](Object& s) { s.SetActive(false); }},
        {"kinematic slab hidden", 5.0f, true, [](Object& s) { s.SetActive(false); }},
        {"kinematic slab stops colliding", 5.0f, true,
         [](Object& s) { s.Get<RigidBody>()->SetDetectCollisions(false); }},
        {"crate's collider off", 5.0f, false, [](Object& s) { s.Get<Collider>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        PhysicsWorld::SetCurrent(&w);
        Scene sc;
        Object* floor = sc.Create("Floor");
        floor->SetPosition({0, -0.5f, 0});
        floor->Add<BoxCollider>()->size = {40, 1, 40};
        Object* support = sc.Create("Support");
        support->SetPosition({0, 1.0f, 0});
        support->Add<BoxCollider>()->size = {1, 0.2f, 1};
        if (c.supportMass > 0) {
            auto* rb = support->Add<RigidBody>();
            rb->mass = c.supportMass;
            rb->isKinematic = c.kinematic;
            if (!c.kinematic) {
                // A crate standing on the floor, its top where the shelf's is.
                support->SetPosition({0, 0.55f, 0});
                support->Get<BoxCollider>()->size = {1, 1.1f, 1};
            }
        }
        Object* piece = sc.Create("Piece");
        piece->SetPosition({0, 1.2f, 0});
        piece->Add<RigidBody>()->mass = 0.5f;
        piece->Add<BoxCollider>()->size = glm::vec3(0.2f);
        for (int i = 0; i < 5 * 60; ++i) w.Step();
        ASSERT_TRUE(piece->Get<RigidBody>()->Sleeping());
        ASSERT_NEAR(piece->Position().y, 1.2f, 0.02f);

        c.remove(*support);
        for (int i = 0; i < 60; ++i) w.Step();
        EXPECT_NEAR(piece->Position().y, 0.1f, 0.02f);
        sc.RunDeferred();
        PhysicsWorld::SetCurrent(&world);
    }
}

// Thresholds decide when a body may sleep: a crate that drifts slower than the threshold sleeps,
// one with tighter thresholds keeps going.
TEST_F(BodyTest, SleepThresholds) {
    Object* a = Box("Loose", {0, 0, 0}, glm::vec3(0.2f), 1.0f);
    Object* b = Box("Strict", {2, 0, 0}, glm::vec3(0.2f), 1.0f);
    for (Object* o : {a, b}) {
        o->Get<RigidBody>()->useGravity = false;
        o->Get<RigidBody>()->SetVelocity({0.3f, 0, 0});
    }
    a->Get<RigidBody>()->SetSleepThresholds(0.5f, 1.0f);
    b->Get<RigidBody>()->SetSleepThresholds(0.1f, 0.1f);
    Run(3.0f);
    EXPECT_TRUE(a->Get<RigidBody>()->Sleeping());
    EXPECT_FALSE(b->Get<RigidBody>()->Sleeping());
    EXPECT_NEAR(b->Position().x, 2.9f, 1e-3f);
}

// A body's sleep delay is how long it rests before it sleeps: the body's own, else the world's,
// Bullet's 2 s at most. A body resting on one that is still awake waits for it (they sleep as one);
// one resting on a still kinematic body is woken by it while it is awake, and rests for its own
// delay once that one sleeps, after the kinematic body's own delay.
TEST_F(BodyTest, SleepDelays) {
    struct Case {
        const char* name;
        float delay;         // the body's own; negative: the world's
        float worldDelay;    // negative: left at Bullet's
        bool onLateSleeper;  // resting on a crate
        float crateDelay;    // the crate's own delay; negative: Bullet's
        bool crateKinematic;
        float asleepAfter;   // seconds from the start of the rest
    };
    const Case cases[] = {
        {"own quarter second", 0.25f, -1.0f, false, -1.0f, false, 0.25f},
        {"own second", 1.0f, -1.0f, false, -1.0f, false, 1.0f},
        {"Bullet's", -1.0f, -1.0f, false, -1.0f, false, 2.0f},
        {"the world's half second", -1.0f, 0.5f, false, -1.0f, false, 0.5f},
        {"own over the world's", 1.0f, 0.25f, false, -1.0f, false, 1.0f},
        {"longer than Bullet's", 5.0f, -1.0f, false, -1.0f, false, 2.0f},
        {"on a body that sleeps later", 0.25f, -1.0f, true, -1.0f, false, 2.0f},
        {"on a still kinematic crate that keeps Bullet's", 0.25f, -1.0f, true, -1.0f, true, 2.25f},
        {"on a still kinematic crate with half a second", 0.25f, -1.0f, true, 0.5f, true, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        PhysicsWorld::SetCurrent(&w);
        if (c.worldDelay >= 0.0f) w.SetDefaultSleepDelay(c.worldDelay);
        Scene sc;
        auto box = [&](const char* name, float y, float size, float mass) {
            Object* o = sc.Create(name);
            o->SetPosition({0, y, 0});
            if (mass > 0) o->Add<RigidBody>()->mass = mass;
            o->Add<BoxCollider>()->size = glm::vec3(size);
            return o;
        };
        box("Floor", -0.5f, 1.0f, 0.0f)->SetLocalScale({40, 1, 40});
        float y = 0.1f;
        if (c.onLateSleeper) {
            RigidBody* crate = box("Crate", 0.25f, 0.5f, 5.0f)->Get<RigidBody>();
            crate->sleepDelay = c.crateDelay;
            crate->isKinematic = c.crateKinematic;
            y = 0.6f;
        }
        RigidBody* body = box("Piece", y, 0.2f, 0.5f)->Get<RigidBody>();
        body->sleepDelay = c.delay;
        // Placed at rest: it is below the thresholds from the first step on.
        const int stepsAwake = int(std::lround(c.asleepAfter / w.FixedDeltaTime()));
        for (int i = 0; i < stepsAwake - 3; ++i) w.Step();
        EXPECT_FALSE(body->Sleeping());
        for (int i = 0; i < 6; ++i) w.Step();
        EXPECT_TRUE(body->Sleeping());
        sc.RunDeferred();
        PhysicsWorld::SetCurrent(&world);
    }
}

// The shapes have the sizes their fields and their objects' scale say: each comes to rest at
// the height of its lowest point.
TEST_F(BodyTest, ShapesRestAtTheirSize) {
    Floor();
    struct Case {
        const char* name;
        std::function<void(Object&)> make;
        glm::vec3 scale;
        float restHeight;
    };
    const Case cases[] = {
        {"box", [](Object& o) { o.Add<BoxCollider>()->size = {0.4f, 0.2f, 0.4f}; }, glm::vec3(1), 0.1f},
        {"scaled box", [](Object& o) { o.Add<BoxCollider>()->size = {0.4f, 0.2f, 0.4f}; }, glm::vec3(2), 0.2f},
        {"box off centre",
         [](Object& o) {
             auto* c = o.Add<BoxCollider>();
             c->size = glm::vec3(0.2f);
             c->center = {0, 0.5f, 0};
         },
         glm::vec3(1), -0.4f},
        {"sphere", [](Object& o) { o.Add<SphereCollider>()->radius = 0.3f; }, glm::vec3(1), 0.3f},
        {"lying capsule",
         [](Object& o) {
             auto* c = o.Add<CapsuleCollider>();
             c->radius = 0.1f;
             c->height = 1.0f;
             c->direction = 0;
         },
         glm::vec3(1), 0.1f},
        {"hull of a cube",
         [](Object& o) {
             auto* c = o.Add<MeshCollider>();
             for (float x : {-0.15f, 0.15f})
                 for (float y : {-0.15f, 0.15f})
                     for (float z : {-0.15f, 0.15f}) c->points.push_back({x, y, z});
         },
         glm::vec3(1), 0.15f},
    };
    float x = -8.0f;
    std::vector<Object*> made;
    for (const Case& c : cases) {
        Object* o = scene.Create(c.name);
        o->SetPosition({x, 1.0f, 0});
        o->SetLocalScale(c.scale);
        o->Add<RigidBody>();
        c.make(*o);
        made.push_back(o);
        x += 3.0f;
    }
    Run(3.0f);
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(made[i]->Position().y, cases[i].restHeight, 0.006f);
    }
}

// Pushes with the four modes: a 2 kg body gets Δv = F·dt/m, a·dt, J/m, v.
TEST_F(BodyTest, ForceModes) {
    struct Case {
        ForceMode mode;
        float expected;
    };
    for (Case c : {Case{ForceMode::Force, 6.0f * Dt() / 2.0f}, Case{ForceMode::Acceleration, 6.0f * Dt()},
                   Case{ForceMode::Impulse, 3.0f}, Case{ForceMode::VelocityChange, 6.0f}}) {
        SCOPED_TRACE(int(c.mode));
        Scene local;
        Object* o = local.Create("Body");
        auto* body = o->Add<RigidBody>();
        body->mass = 2.0f;
        body->useGravity = false;
        o->Add<SphereCollider>();
        world.Step();
        body->AddForce({6, 0, 0}, c.mode);
        world.Step();
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-5f);
        // A force lasts one step only.
        world.Step();
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-5f);
    }
}

// A dynamic body under another dynamic body keeps its own pose when the parent moves.
TEST_F(BodyTest, NestedBodiesKeepTheirOwnPoses) {
    Floor();
    Object* parent = Box("Parent", {0, 3, 0}, glm::vec3(0.2f), 1.0f);
    Object* child = Box("Child", {2, 0.1f, 0}, glm::vec3(0.2f), 1.0f, 0, parent);
    Run(0.5f);
    // The parent is falling, the child rests on the floor (and may sleep) as itself.
    EXPECT_LT(parent->Position().y, 2.0f);
    EXPECT_NEAR(child->Position().y, 0.1f, 0.005f);
    EXPECT_NEAR(child->Position().x, 2.0f, 0.005f);
    Run(2.0f);
    EXPECT_NEAR(parent->Position().y, 0.1f, 0.005f);
    EXPECT_NEAR(child->Position().y, 0.1f, 0.005f);
}

// Removing the rigid body leaves its collider behind as a static one; adding one back makes it move.
TEST_F(BodyTest, CollidersFollowTheirBody) {
    Floor();
    Object* hat = Box("Hat", {0, 2, 0}, glm::vec3(0.2f), 1.0f);
    Collider* c = hat->Get<Collider>();
    EXPECT_EQ(c->AttachedRigidBody(), hat->Get<RigidBody>());
    hat->RemoveComponent(hat->Get<RigidBody>());
    Run(1.0f);
    EXPECT_EQ(c->AttachedRigidBody(), nullptr);
    EXPECT_NEAR(hat->Position().y, 2.0f, 1e-5f);
    // Still solid: a ball dropped on it stops there.
    Object* ball = Sphere("Ball", {0, 3, 0}, 0.1f, 1.0f);
    Run(1.0f);
    EXPECT_NEAR(ball->Position().y, 2.2f, 0.01f);

    auto* body = hat->Add<RigidBody>();
    EXPECT_EQ(c->AttachedRigidBody(), body);
    Run(2.0f);
    EXPECT_NEAR(hat->Position().y, 0.1f, 0.01f);
}

// A ball on one point of contact: rolling friction stops it rolling, spinning friction (which
// Bullet applies together with rolling friction only) stops it turning on the spot; without them
// it goes on (this is what keeps hull shards awake).
TEST_F(BodyTest, RollingAndSpinningFriction) {
    struct Case {
        const char* name;
        float rolling;
        float spinning;
        glm::vec3 velocity;
        glm::vec3 spin;
        bool stops;
    };
    const Case cases[] = {
        {"rolls on", 0.0f, 0.0f, {2, 0, 0}, {0, 0, -20}, false},
        {"rolling friction", 0.1f, 0.0f, {2, 0, 0}, {0, 0, -20}, true},
        {"spins on", 0.01f, 0.0f, {0, 0, 0}, {0, 10, 0}, false},
        {"spinning friction", 0.01f, 0.1f, {0, 0, 0}, {0, 10, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene local;
        Object* floor = local.Create("Floor");
        floor->SetPosition({0, -0.5f, 0});
        floor->Add<BoxCollider>()->size = {100, 1, 100};
        Object* ball = local.Create("Ball");
        ball->SetPosition({0, 0.1f, 0});
        auto* body = ball->Add<RigidBody>();
        body->angularDrag = 0.0f;
        auto* sphere = ball->Add<SphereCollider>();
        sphere->radius = 0.1f;
        sphere->rollingFriction = c.rolling;
        sphere->spinningFriction = c.spinning;
        body->SetVelocity(c.velocity);
        body->SetAngularVelocity(c.spin);
        Run(3.0f);
        const float motion = glm::length(body->Velocity()) + glm::length(body->AngularVelocity());
        if (c.stops) EXPECT_LT(motion, 0.05f);
        else EXPECT_GT(motion, 1.0f);
    }
}
