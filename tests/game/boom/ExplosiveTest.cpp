// Explosive weapons: the fuse lit by the first contact only, the blast where the weapon lies when
// it burns down, the effect, the feedback, and what is left of the weapon.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/S.h"
#include "game/destruction/Breakable.h"
#include "game/throwing/Explosive.h"
#include "game/ui/HapticManager.h"
#include "game/ui/SoundManager.h"
#include "tests/game/boom/BoomFixture.h"

namespace {
using nlohmann::json;

// Counts the contacts its object receives.
class ContactCounter : public eng::Component {
    SH_COMPONENT(ContactCounter)
public:
    int count = 0;
    void OnContact(const eng::Contact&) override { ++count; }
};

// Each test builds bombs through bomb(), lights them with a contact, advances time in whole frames
// with Run and reads the outcome from the trace. Trace entries pile up until Clear, so a test
// clears just before the stretch it wants to count.
class ExplosiveTest : public BoomFixture {
protected:
    struct Weapon {
        float timer = 0.5f;
        bool remain = false;
        bool kinematic = true;  // stays where it is put, so distances are exact
        float restitution = 0.0f;
        float damage = 10.0f;
        float percentageAffected = 50.0f;
        float radius = 4.0f;
        float force = 100.0f;
    };
    // A bomb as the weapon templates author it: Explosive on the body, its effect a child.
    Explosive* bomb(const Weapon& w, const glm::vec3& at) {
        // The running number gives each bomb of a test its own template name, so bombs with
        // different settings do not share one.
        const std::string name = "boom/bomb" + std::to_string(made++);
        eng::Template* t = MakeTemplate(
            name, {{"name", "Bomb"},
                   {"layer", 11},
                   {"components",
                    {{{"type", "RigidBody"}, {"mass", 3.0}, {"useGravity", false}, {"continuous", true}, {"isKinematic", w.kinematic}},
                     {{"type", "SphereCollider"}, {"radius", 0.1}, {"restitution", w.restitution}},
                     {{"type", "Explosive"},
                      {"throwHeaviness", "Medium"},
                      {"explosionEffect", {{"ref", "Explosion"}}},
                      {"explosionForce", w.force},
                      {"explosionRadius", w.radius},
                      {"damage", w.damage},
                      {"percentageAffected", w.percentageAffected},
                      {"explosionTimer", w.timer},
                      {"remainAfterExplosion", w.remain}}}},
                   {"children",
                    {{{"name", "Explosion"},
                      {"layer", 11},
                      {"components",
                       {{{"type", "ParticleSystem"}, {"playOnAwake", false}, {"looping", false}, {"emissionRate", 0},
                         {"bursts", {{{"time", 0}, {"count", 10}}}}}}}}}}});
        return scene.Instantiate(*t, at, glm::quat(1, 0, 0, 0))->Get<Explosive>();
    }
    // The box is 1 thick and centred at y = -0.5, which puts its top face at y = 0. A bomb of
    // radius 0.1 therefore touches it when its centre is at 0.1.
    eng::Object* floor() {
        eng::Template* t = MakeTemplate("boom/floor", {{"name", "Floor"},
                                                      {"components", {{{"type", "BoxCollider"}, {"size", {40, 1, 40}}, {"restitution", 0.7}}}}});
        return scene.Instantiate(*t, {0, -0.5f, 0}, glm::quat(1, 0, 0, 0));
    }
    // Runs frames until the first explosion is traced; returns how many frames that took (-1: none).
    int framesUntilExplosion(int limit) {
        // An explosion already in the trace would end this after one frame, so the caller clears
        // the trace first. Counting starts at 1: a blast during the first frame run here returns
        // 1.
        for (int frame = 1; frame <= limit; ++frame) {
            Run(1, kDt);
            if (!trace.Named("explosion").empty()) return frame;
        }
        return -1;
    }
    int made = 0;
};

TEST_F(ExplosiveTest, FuseIsLitByTheFirstContactAndALaterContactDoesNotRestartIt) {
    struct Case {
        float timer;
        int secondContactFrame;  // a further contact while the fuse burns (0: none)
        bool remain;             // a weapon that stays after its blast could go off again
    };
    // The further contacts come halfway (frame 15 of 30, 60 of 120) and one frame before the end
    // (119 of 120). If a contact restarted the fuse, the blast would slip to about frame 45, 180
    // or 239, far outside the tolerance of one frame.
    for (Case c : {Case{0.5f, 0, false}, Case{0.5f, 15, false}, Case{0.5f, 15, true}, Case{2.0f, 60, true},
                   Case{2.0f, 119, false}, Case{2.0f, 119, true}}) {
        Weapon w;
        w.timer = c.timer;
        w.remain = c.remain;
        Explosive* e = bomb(w, {0, 1, 0});
        Run(1, kDt);
        trace.Clear();
        // The contact comes before any frame of the loop below, so the loop's counter is the
        // number of frames since the fuse was lit.
        hit(e->object(), 2.0f);
        EXPECT_TRUE(e->exploded) << "the countdown starts at the contact";
        EXPECT_TRUE(e->collided);
        int frame = 0;
        // The limit keeps a bomb that never explodes from hanging the test: the counter then ends
        // at 400 and fails the check against 30 or 120.
        for (; frame < 400 && trace.Named("explosion").empty(); ++frame) {
            // Compared with frame + 1 because the contact goes in ahead of that frame's Run. A
            // value of 0 never matches, which gives the cases without a second contact.
            if (frame + 1 == c.secondContactFrame) hit(e->object(), 2.0f);
            Run(1, kDt);
        }
        // The fuse burns its set time of game time, one frame either way for the float sums.
        EXPECT_NEAR(frame, int(c.timer * 60.0f + 0.5f), 1) << "timer " << c.timer << " second contact " << c.secondContactFrame;
        // Three seconds outlast the longest fuse of two, so a fuse lit again by the second contact
        // would go off within this run. The run after the next contact does the same for that one.
        Run(int(3.0f / kDt), kDt);
        hit(e->object(), 2.0f);  // a contact after the blast lights nothing either
        Run(int(3.0f / kDt), kDt);
        // The trace was last cleared before the first contact, so this one entry covers all the
        // contacts of the case.
        EXPECT_EQ(trace.Named("explosion").size(), 1u) << "explodes once; remains " << c.remain;
        EXPECT_EQ(e->object().ActiveSelf(), c.remain);
        // The next case puts its bomb at the same spot, so a weapon that remained must go first.
        scene.Destroy(&e->object());
    }
}

TEST_F(ExplosiveTest, BouncingBombExplodesWhereItLiesWhenTheFuseIsOut) {
    floor();
    Weapon w;
    w.timer = 2.0f;
    w.kinematic = false;
    w.restitution = 0.7f;
    Explosive* e = bomb(w, {0, 1, 0});
    // Sits on the bomb's own object to receive the same contacts as the Explosive, which only
    // keeps a flag and could not tell one touch from several.
    auto* counter = e->object().Add<ContactCounter>();
    // The template switches gravity off, so the bomb does not start falling before the throw
    // below.
    Run(1, kDt);
    // Thrown sideways and downwards: it lands, bounces and rolls on.
    e->thisRigidbody->SetUseGravity(true);
    e->thisRigidbody->SetVelocity({3, -2, 0});
    int firstContact = -1;
    glm::vec3 firstContactAt{0.0f};
    // The gap to the floor is 0.9, and at 2 units a second downwards it closes within 27 frames
    // even without gravity, so 120 is ample.
    for (int frame = 1; frame <= 120 && firstContact < 0; ++frame) {
        Run(1, kDt);
        if (e->collided) {
            firstContact = frame;
            firstContactAt = e->object().Position();
        }
    }
    ASSERT_GT(firstContact, 0) << "the bomb reaches the floor";
    trace.Clear();
    const int after = framesUntilExplosion(400);
    EXPECT_NEAR(after, 120, 1) << "2 s after the first contact";
    EXPECT_GE(counter->count, 2) << "it bounced before the blast";
    auto explosions = trace.Named("explosion");
    ASSERT_EQ(explosions.size(), 1u);
    // The centre is where the bomb is now, not where it first touched the floor.
    const glm::vec3 centre(explosions[0]["x"].get<float>(), explosions[0]["y"].get<float>(), explosions[0]["z"].get<float>());
    // The bomb starts out at 3 units a second sideways and has two seconds to travel, so half a
    // unit is a low bar that still rules out a centre remembered from the first touch.
    EXPECT_GT(glm::distance(centre, firstContactAt), 0.5f);
    EXPECT_FALSE(e->object().ActiveSelf());
    EXPECT_NEAR(glm::distance(centre, e->object().Position()), 0.0f, 1e-4f);
}

TEST_F(ExplosiveTest, BlastDamagesAroundTheWeaponPlaysTheEffectAndHidesTheWeaponUnlessItRemains) {
    for (bool remain : {false, true}) {
        // The rounds are 50 units apart and the blast reaches 4, so the second cannot touch what
        // the first left behind.
        const glm::vec3 at(remain ? 50.0f : 0.0f, 1.0f, 0.0f);
        Weapon w;
        w.remain = remain;
        Explosive* e = bomb(w, at);
        // Taken before the blast, because afterwards the effect is no longer a child of the
        // weapon.
        eng::ParticleSystem* effect = e->explosionEffect;
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(effect->object().Parent(), &e->object());
        Piece p;
        p.name = remain ? "ShelfB" : "ShelfA";
        p.hitpoints = 100.0f;
        p.at = at + glm::vec3(2, 0, 0);
        Breakable* shelf = single(p);
        eng::RigidBody* shard = looseBody(remain ? "ShardB" : "ShardA", 10, at + glm::vec3(0, 0, 1));
        Run(1, kDt);

        hit(e->object(), 1.0f);
        // Stops about two frames short of the 30-frame fuse. The four frames run next carry it
        // past the end, which leaves room for float error on both sides.
        Run(int(0.5f / kDt) - 2, kDt);
        EXPECT_FLOAT_EQ(shelf->hitpoints, 100.0f) << "nothing happens while the fuse burns";
        EXPECT_FALSE(effect->IsPlaying());
        Run(4, kDt);

        // Half of the 10 damage fades with distance: 5 x (1 - 2/4) = 2.5. The other half arrives
        // whole, so the shelf loses 2.5 + 5 = 7.5.
        EXPECT_NEAR(100.0f - shelf->hitpoints, 7.5f, 1e-4f) << "10 x 50 % x 2/4 + 5 at two units";
        EXPECT_GT(shard->Velocity().z, 0.0f) << "loose pieces are pushed away";
        EXPECT_TRUE(effect->IsPlaying());
        // The weapon is switched off after the blast, and a child of an inactive object is
        // inactive too, so the effect has to move to another parent to be seen.
        EXPECT_EQ(effect->object().Parent(), s->particleParent) << "the effect outlives the weapon";
        EXPECT_TRUE(effect->object().ActiveInHierarchy());
        EXPECT_NEAR(glm::distance(effect->object().Position(), at), 0.0f, 1e-5f) << "it keeps its world pose";
        EXPECT_EQ(e->object().ActiveSelf(), remain);
    }
}

TEST_F(ExplosiveTest, ExplosionSoundAndVibrationFollowTheirSwitchesAndTheDamage) {
    BuildFeedback(0.2f, 0.8f);
    struct Case {
        bool sound;
        bool haptic;
    };
    int index = 0;
    // All four combinations are run, so a sound that obeyed the vibration switch, or the reverse,
    // would show. Both switches are static and keep their value between cases, so each case sets
    // both.
    for (Case c : {Case{true, true}, Case{false, false}, Case{true, false}, Case{false, true}}) {
        SoundManager::SoundEnabled = c.sound;
        HapticManager::HapticEnabled = c.haptic;
        Weapon w;
        w.damage = 5.05f;  // halfway through the explosion range 0.1 .. 10
        // Bombs stand 100 units apart, since the switched-off ones of earlier cases stay in the
        // scene.
        Explosive* e = bomb(w, {100.0f * float(index++), 1, 0});
        Run(1, kDt);
        trace.Clear();
        hit(e->object(), 1.0f);
        Run(40, kDt);
        ASSERT_EQ(trace.Named("explosion").size(), 1u);
        const auto blasts = Sounds("explosion_");
        ASSERT_EQ(blasts.size(), c.sound ? 1u : 0u) << "sound " << c.sound << " haptic " << c.haptic;
        if (c.sound) {
            EXPECT_EQ(blasts[0]["kind"], "explosion_first") << "always the first clip";
            // (5.05 - 0.1) / 9.9 = 0.5 of the way through the range, and volumes run from 0.2 to
            // 0.8, so 0.2 + 0.6 x 0.5 = 0.5.
            EXPECT_NEAR(blasts[0]["volume"].get<double>(), 0.5, 1e-4);
        }
        EXPECT_EQ(Sounds("impact_").size(), c.sound ? 1u : 0u) << "the first contact's impact, once";
        const auto pulses = trace.Named("haptic");
        ASSERT_EQ(pulses.size(), c.haptic ? 2u : 0u) << "the impact's and the explosion's";
        if (c.haptic) {
            // The impact's pulse comes first, at the contact, so index 1 is the explosion's: 0.1 +
            // 0.65 x 0.5 = 0.425.
            EXPECT_NEAR(pulses[1]["intensity"].get<double>(), 0.1 + 0.65 * 0.5, 1e-4);
        }
    }
}

TEST_F(ExplosiveTest, SwitchedOffExplosiveOnlyTakesTheThrownWeaponsContactStep) {
    Weapon w;
    Explosive* e = bomb(w, {0, 1, 0});
    Run(1, kDt);
    e->SetEnabled(false);
    trace.Clear();
    eng::Contact contact;
    contact.impulse = 1.0f;
    // Calls the component directly, so the result depends on its own check of the switch and not
    // on how contacts are delivered to switched-off components.
    e->OnContact(contact);
    EXPECT_TRUE(e->collided) << "gravity and impact as for any thrown weapon";
    EXPECT_TRUE(e->thisRigidbody->UseGravity());
    EXPECT_FALSE(e->exploded);
    e->SetEnabled(true);
    // One second is twice the default fuse of 0.5 s. A fuse lit by the earlier contact, and merely
    // paused while switched off, would burn down here.
    Run(60, kDt);
    EXPECT_TRUE(trace.Named("explosion").empty());
}
}  // namespace
