// The weapon in flight: the straight stretch, the fall, the one impact per weapon; the particle follower.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/throwing/ParticleMover.h"
#include "game/throwing/Thrown.h"
#include "game/ui/HapticManager.h"
#include "game/ui/SoundManager.h"
#include "tests/game/play/PlayFixture.h"

namespace {

// Counts the contacts its object receives.
class ContactCounter : public eng::Component {
    SH_COMPONENT(ContactCounter)
public:
    int count = 0;
    void OnContact(const eng::Contact&) override { ++count; }
};

// Builds throwable balls and fixed obstacles from templates and steps them at a known frame
// length. A test calls weapon, runs one frame, then release, and reads the outcome from the body,
// the collided flag and the trace.
class ThrownTest : public PlayFixture {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    // A ball weapon hanging without gravity, as the player releases it.
    Thrown* weapon(const glm::vec3& at, float mass = 2.05f, float restitution = 0.0f) {
        eng::Template* t = MakeTemplate("test/ball", {{"name", "Ball"},
                                                      {"layer", 11},
                                                      {"components",
                                                       {{{"type", "RigidBody"}, {"mass", mass}, {"useGravity", false}, {"continuous", true}},
                                                        {{"type", "SphereCollider"}, {"radius", 0.1}, {"restitution", restitution}},
                                                        {{"type", "Thrown"}, {"throwHeaviness", "Medium"}}}}});
        eng::Object* o = scene.Instantiate(*t, at, glm::quat(1, 0, 0, 0));
        return o->Get<Thrown>();
    }
    eng::Object* box(const std::string& name, const glm::vec3& at, const glm::vec3& size, float restitution = 0.0f) {
        // The template has a collider but no RigidBody, so the box serves as a fixed obstacle
        // centred on the given point.
        eng::Template* t = MakeTemplate("test/" + name, {{"name", name},
                                                         {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}, {"restitution", restitution}}}}});
        return scene.Instantiate(*t, at, glm::quat(1, 0, 0, 0));
    }
    // Releases the weapon as the throw does: speed first, then the gravity timer, in one frame's step.
    void release(Thrown* w, const glm::vec3& velocity) {
        w->thisRigidbody->SetVelocity(velocity);
        w->GravityAfterTime();
    }
};

TEST_F(ThrownTest, FliesStraightForAFifthOfASecondThenFalls) {
    Thrown* w = weapon({0, 5, 0});
    Run(1, kDt);  // the frame before the throw sets the frame time the first step adds
    release(w, {4, 0, 0});
    // Stays -1 until gravity is first seen on, so it also marks the straight stretch.
    int gravityFrame = -1;
    for (int frame = 1; frame <= 30; ++frame) {
        Run(1, kDt);
        const glm::vec3 v = w->thisRigidbody->Velocity();
        // Read after the step and before the checks, so the frame that turns gravity on is already
        // exempt from the straight-flight checks.
        if (gravityFrame < 0 && w->thisRigidbody->UseGravity()) gravityFrame = frame;
        if (gravityFrame < 0) {
            EXPECT_FLOAT_EQ(v.y, 0.0f) << "frame " << frame << ": no fall before 0.2 s";
            EXPECT_NEAR(w->object().Position().y, 5.0f, 1e-5f) << "frame " << frame;
            EXPECT_NEAR(v.x, 4.0f, 1e-4f) << "frame " << frame << ": constant speed";
        }
    }
    // 0.2 s at 60 frames a second, one frame either way for the float sum.
    EXPECT_NEAR(gravityFrame, 12, 1);
    // With gravity on near frame 12, about 18 frames or 0.3 s of falling remain, so an
    // acceleration of some 3.3 m/s² is enough to pass.
    EXPECT_LT(w->thisRigidbody->Velocity().y, -1.0f) << "falling a quarter second later";
    EXPECT_FALSE(w->collided);
}

TEST_F(ThrownTest, WallHitEarlyPlaysOneImpactAndTurnsGravityOnAtOnce) {
    BuildFeedback();
    SoundManager::SoundEnabled = true;
    HapticManager::HapticEnabled = true;
    Thrown* w = weapon({0, 5, 0});
    // The ball's radius is 0.1, so its surface has 0.3 to cover: 0.3 / 6 = 0.05 s, or three
    // frames.
    box("Wall", {0.5f, 5, 0}, {0.2f, 4, 4});  // its face at x = 0.4: reached after about 0.05 s at 6 m/s
    Run(1, kDt);
    release(w, {6, 0, 0});
    int contactFrame = -1;
    // Stops at the first contact frame, so the gravity check below sees the state right after the
    // impact and not what the timer does around frame 12.
    for (int frame = 1; frame <= 30 && contactFrame < 0; ++frame) {
        Run(1, kDt);
        if (w->collided) contactFrame = frame;
    }
    ASSERT_GT(contactFrame, 0) << "the weapon reaches the wall";
    EXPECT_LE(contactFrame, 5) << "about 0.05 s after the release";
    EXPECT_TRUE(w->thisRigidbody->UseGravity()) << "gravity on from the first contact, before 0.2 s";
    auto impacts = Sounds("impact_");
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_NEAR(impacts[0]["volume"].get<double>(), 0.5, 1e-4) << "mass 2.05 plays halfway";
    EXPECT_EQ(trace.Named("haptic").size(), 1u);
    // Thirty frames are 0.5 s, long enough for the 0.2 s timer started by release to run out after
    // the impact.
    Run(30, kDt);
    EXPECT_EQ(Sounds("impact_").size(), 1u) << "the 0.2 s step later changes nothing";
    EXPECT_EQ(trace.Named("haptic").size(), 1u);
}

TEST_F(ThrownTest, ThreeBouncesMakeOneImpactSound) {
    BuildFeedback();
    SoundManager::SoundEnabled = true;
    // The floor's top is at y = 0, so the ball's underside starts 1.1 above it. The high
    // restitution on both ball and floor keeps it bouncing long enough for three contacts.
    Thrown* w = weapon({0, 1.2f, 0}, 1.0f, 0.95f);
    // Sits on the same object as the weapon and counts contacts on its own, which proves that
    // later ones arrived although only one sound was played.
    auto* counter = w->object().Add<ContactCounter>();
    box("Floor", {0, -0.5f, 0}, {20, 1, 20}, 0.95f);
    Run(1, kDt);
    release(w, {0, -2, 0});
    // Gives up after 240 frames, or 4 s, so a ball that stops bouncing fails the assertion below
    // and does not hang the test.
    for (int frame = 0; frame < 60 * 4 && counter->count < 3; ++frame) Run(1, kDt);
    ASSERT_GE(counter->count, 3) << "the ball bounces at least three times";
    EXPECT_EQ(Sounds("impact_").size(), 1u);
}

TEST_F(ThrownTest, FirstContactTurnsGravityOnWhateverTheSwitches) {
    BuildFeedback();
    struct Case {
        bool sound;
        bool haptic;
    };
    // Covers all four switch pairs, so neither switch can hide a dependence of gravity or of the
    // other feedback on it.
    for (Case c : {Case{true, true}, Case{false, false}, Case{true, false}, Case{false, true}}) {
        SoundManager::SoundEnabled = c.sound;
        HapticManager::HapticEnabled = c.haptic;
        // Drops the previous case's events, so the counts below belong to this case alone.
        trace.Clear();
        Thrown* w = weapon({0, 0, 0});
        Run(1, kDt);
        eng::Contact contact;
        contact.impulse = 3.0f;
        w->object().SendContact(contact);
        // The repeated contact must add nothing: the counts below stay at one for a switch that is
        // on.
        w->object().SendContact(contact);
        EXPECT_TRUE(w->collided);
        EXPECT_TRUE(w->thisRigidbody->UseGravity());
        EXPECT_EQ(Sounds("impact_").size(), c.sound ? 1u : 0u) << "sound " << c.sound << " haptic " << c.haptic;
        EXPECT_EQ(trace.Named("haptic").size(), c.haptic ? 1u : 0u) << "sound " << c.sound << " haptic " << c.haptic;
        // The next case builds its weapon at the same point, so this one is removed first.
        scene.Destroy(&w->object());
    }
}

TEST_F(ThrownTest, ParticleMoverKeepsItsOffsetAndNeverSpins) {
    eng::Object* followed = scene.Create("Weapon");
    followed->SetPosition({1, 2, 3});
    eng::Object* effect = scene.Create("Trail");
    effect->SetPosition({1, 3, 3});
    // A tilted start makes a reset to identity show up too: the dot product would be cos(0.15),
    // about 0.989, far outside the tolerance.
    const glm::quat effectRotation = glm::angleAxis(0.3f, glm::vec3(0, 0, 1));
    effect->SetRotation(effectRotation);
    auto* mover = effect->Add<ParticleMover>();
    mover->parent = followed;
    Run(1);
    // The offset is effect minus followed at the start: (1, 3, 3) - (1, 2, 3) = (0, 1, 0).
    EXPECT_EQ(mover->offset, glm::vec3(0, 1, 0));
    for (int frame = 1; frame <= 20; ++frame) {
        // The followed object turns as well as moves. If the offset turned with it, the y gap
        // would already be cos(0.4), about 0.92, in the first frame.
        followed->SetPose(glm::vec3(1 + 0.1f * frame, 2 - 0.05f * frame, 3), glm::angleAxis(0.4f * frame, glm::vec3(1, 0, 0)));
        Run(1);
        const glm::vec3 gap = effect->Position() - followed->Position();
        EXPECT_NEAR(gap.x, 0.0f, 1e-5f);
        EXPECT_NEAR(gap.y, 1.0f, 1e-5f) << "frame " << frame;
        EXPECT_NEAR(gap.z, 0.0f, 1e-5f);
        // A quaternion and its negative are the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(effect->Rotation(), effectRotation)), 1.0f, 1e-6f) << "the effect does not spin";
    }
}
}  // namespace
