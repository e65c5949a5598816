// Sound and vibration scaling of the feedback managers, and their class-wide entry points.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/ui/HapticManager.h"
#include "game/ui/SoundManager.h"
#include "tests/game/play/PlayFixture.h"

namespace {
using FeedbackTest = PlayFixture;

// Volumes are traced to four decimals.
constexpr double kTraced = 1e-4;

TEST_F(FeedbackTest, ImpactVolumeFollowsTheWeaponsMass) {
    BuildFeedback(0.2f, 0.8f);
    struct Case {
        float mass;
        double volume;
    };
    // minVolume 0.2 .. maxVolume 0.8 over masses 0.1 .. 4.
    for (Case c : {Case{4.0f, 0.8}, Case{9.0f, 0.8}, Case{0.1f, 0.2}, Case{0.02f, 0.2}, Case{2.05f, 0.5}}) {
        // Cleared for each case, so that the count of one below covers this call alone.
        trace.Clear();
        SoundManager::PlayImpact(c.mass);
        auto played = Sounds("impact_");
        ASSERT_EQ(played.size(), 1u) << "mass " << c.mass;
        EXPECT_NEAR(played[0]["volume"].get<double>(), c.volume, kTraced) << "mass " << c.mass;
        // The source started at 0.6 in BuildFeedback, so a match shows that the computed volume
        // was written to the source itself and not just reported in the trace. It is not rounded,
        // hence the tighter tolerance.
        EXPECT_NEAR(impactSource->volume, c.volume, 1e-5) << "mass " << c.mass;
    }
}

// Hit points run from 0 to 40, and one fraction drives both outputs. 10 hit points give 10 / 40 =
// 0.25, so the volume is 0.2 + 0.25 x 0.6 = 0.35 and the intensity 0.1 + 0.25 x 0.65 = 0.2625. 80
// hit points clamp to the values of 40.
TEST_F(FeedbackTest, BreakingSoundAndVibrationFollowTheHitPointsAndTheKind) {
    BuildFeedback(0.2f, 0.8f);
    struct Case {
        float hitPoints;
        BreakableType kind;
        const char* clipPrefix;
        double volume;
        double intensity;
    };
    const Case cases[] = {
        {40.0f, BreakableType::Furniture, "furniture_", 0.8, 0.75},
        {80.0f, BreakableType::Furniture, "furniture_", 0.8, 0.75},
        {10.0f, BreakableType::SmallObject, "small_", 0.35, 0.2625},  // 0.1 + 0.65 x 0.25
        {0.0f, BreakableType::SmallObject, "small_", 0.2, 0.1},
        // Only furniture has clips of its own; every other kind sounds like a small object.
        {20.0f, BreakableType::Room, "small_", 0.5, 0.425},
    };
    for (const Case& c : cases) {
        trace.Clear();
        SoundManager::PlayBreaking(c.hitPoints, c.kind);
        HapticManager::PlayBreaking(c.hitPoints, c.kind);
        auto played = Sounds(c.clipPrefix);
        // Counts sounds of any name, while `played` holds only those with the expected prefix. One
        // of each means the single sound came from the right clip list.
        ASSERT_EQ(trace.Named("sound").size(), 1u) << c.hitPoints;
        ASSERT_EQ(played.size(), 1u) << c.hitPoints << " hit points of " << eng::EnumName(c.kind);
        EXPECT_NEAR(played[0]["volume"].get<double>(), c.volume, kTraced) << c.hitPoints;
        auto pulses = trace.Named("haptic");
        ASSERT_EQ(pulses.size(), 1u);
        EXPECT_NEAR(pulses[0]["intensity"].get<double>(), c.intensity, kTraced) << c.hitPoints;
        EXPECT_NEAR(pulses[0]["sharpness"].get<double>(), 0.5, kTraced);
    }
}

// Damage is scaled over 0.1 to 10, so 5.05 is the midpoint: (5.05 - 0.1) / 9.9 = 0.5, which gives
// volume 0.5 and intensity 0.1 + 0.5 x 0.65 = 0.425.
TEST_F(FeedbackTest, ExplosionVolumeAndIntensityFollowTheDamageWithTheFirstClipAlways) {
    BuildFeedback(0.2f, 0.8f);
    struct Case {
        float damage;
        double volume;
        double intensity;
    };
    // The super bomb's damage of 100 lies far above the range: full volume.
    for (Case c : {Case{100.0f, 0.8, 0.75}, Case{10.0f, 0.8, 0.75}, Case{0.1f, 0.2, 0.1}, Case{5.05f, 0.5, 0.425}}) {
        trace.Clear();
        SoundManager::PlayExplosion(c.damage);
        HapticManager::PlayExplosion(c.damage);
        auto played = trace.Named("sound");
        ASSERT_EQ(played.size(), 1u);
        // BuildFeedback supplies two explosion clips, so a random pick would show up here as
        // "explosion_second".
        EXPECT_EQ(played[0]["kind"], "explosion_first") << c.damage;
        EXPECT_NEAR(played[0]["volume"].get<double>(), c.volume, kTraced) << c.damage;
        EXPECT_NEAR(trace.Named("haptic").at(0)["intensity"].get<double>(), c.intensity, kTraced) << c.damage;
    }
}

// Uses the same mass range as the impact volume but the vibration's own limits, 0.1 to 0.75, which
// do not depend on the volumes given to BuildFeedback.
TEST_F(FeedbackTest, ImpactVibrationFollowsTheWeaponsMass) {
    BuildFeedback();
    struct Case {
        float mass;
        double intensity;
    };
    for (Case c : {Case{4.0f, 0.75}, Case{0.1f, 0.1}, Case{2.05f, 0.425}}) {
        trace.Clear();
        HapticManager::PlayImpact(c.mass);
        EXPECT_NEAR(trace.Named("haptic").at(0)["intensity"].get<double>(), c.intensity, kTraced) << c.mass;
    }
}

TEST_F(FeedbackTest, ThrowPlaysTheClipOfItsHeavinessAtTheSourcesOwnVolume) {
    BuildFeedback();
    struct Case {
        ThrowHeaviness heaviness;
        const char* clip;
    };
    for (Case c : {Case{ThrowHeaviness::Light, "throw_light"}, Case{ThrowHeaviness::Medium, "throw_medium"},
                   Case{ThrowHeaviness::Heavy, "throw_heavy"}}) {
        trace.Clear();
        SoundManager::PlayThrow(c.heaviness);
        auto played = trace.Named("sound");
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0]["kind"], c.clip);
        // 0.6 is what BuildFeedback sets on each source. It differs from both volume limits, 0.2
        // and 0.8, so a throw raised or lowered to a limit would fail.
        EXPECT_NEAR(played[0]["volume"].get<double>(), 0.6, kTraced) << "the authored volume of the throw source";
        EXPECT_TRUE(trace.Named("haptic").empty()) << "a throw does not vibrate";
    }
}

// Both breaks play through the one breaking source, so the second replaces the clip of the first.
// The trace still holds two sounds because each play is recorded, whether or not it is cut short.
TEST_F(FeedbackTest, TwoBreaksInOneFrameKeepOnlyTheSecondSoundButBothVibrate) {
    BuildFeedback();
    SoundManager::PlayBreaking(40.0f, BreakableType::Furniture);
    HapticManager::PlayBreaking(40.0f, BreakableType::Furniture);
    SoundManager::PlayBreaking(10.0f, BreakableType::SmallObject);
    HapticManager::PlayBreaking(10.0f, BreakableType::SmallObject);
    EXPECT_EQ(trace.Named("sound").size(), 2u);
    EXPECT_EQ(trace.Named("haptic").size(), 2u);
    ASSERT_NE(breakingSource->clip, nullptr);
    EXPECT_EQ(breakingSource->clip->name.rfind("small_", 0), 0u) << "the second break's clip is on the source";
    EXPECT_TRUE(breakingSource->IsPlaying());
    // Other kinds keep their own source: an impact does not cut off the break.
    SoundManager::PlayImpact(1.0f);
    EXPECT_TRUE(breakingSource->IsPlaying());
    EXPECT_TRUE(impactSource->IsPlaying());
}

// Covers both ends of a manager's life: calls made before one exists and calls made after it is
// gone must be silent and must not crash.
TEST_F(FeedbackTest, ClassWideOperationsDoNothingWithoutAManagerAndForgetADestroyedOne) {
    // Before any manager has had its first frame.
    SoundManager::PlayImpact(1.0f);
    HapticManager::PlayImpact(1.0f);
    EXPECT_TRUE(trace.Named("sound").empty());
    EXPECT_TRUE(trace.Named("haptic").empty());

    BuildFeedback();
    EXPECT_EQ(SoundManager::Instance(), sound);
    EXPECT_EQ(HapticManager::Instance(), haptic);
    // Both managers sit on this one object, so destroying it removes the haptic manager too. From
    // the next frame on, `sound` and `haptic` must not be dereferenced, and the checks below go
    // through Instance() instead.
    scene.Destroy(&sound->object());
    Run(1);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_EQ(HapticManager::Instance(), nullptr);
    trace.Clear();
    SoundManager::PlayBreaking(10.0f, BreakableType::Furniture);
    HapticManager::PlayExplosion(5.0f);
    EXPECT_TRUE(trace.Named("sound").empty());
    EXPECT_TRUE(trace.Named("haptic").empty());
}
}  // namespace
