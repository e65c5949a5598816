/*
 * Sends haptic pulses and reads them back as "haptic" trace events, which must appear whether or
 * not a device is open. Init's result is compared only with HasDevice, so the tests pass on
 * machines with and without one. TearDown shuts haptics down after each test, even when an
 * assertion ended it early.
 */
#include <gtest/gtest.h>

#include "engine/haptics/Haptics.h"
#include "tests/engine/audio/TraceRecorder.h"

using eng::Haptics;

namespace {

class HapticPulses : public ::testing::Test {
protected:
    void TearDown() override { Haptics::Shutdown(); }
};

TEST_F(HapticPulses, AreTracedWithIntensityAndSharpnessInRange) {
    struct Case {
        float intensity, sharpness;
        double tracedIntensity, tracedSharpness;
    };
    // The last two cases leave the range and are clamped to 0 and 1: 1.7 and -0.3 are traced as 1
    // and 0.
    const Case cases[] = {
        {0.2625f, 0.5f, 0.2625, 0.5}, {0.75f, 0.5f, 0.75, 0.5}, {0.1f, 1.0f, 0.1, 1.0},
        {1.7f, -0.3f, 1.0, 0.0},      {-1.0f, 2.0f, 0.0, 1.0},
    };
    bool anyDevice = Haptics::Init();
    EXPECT_EQ(anyDevice, Haptics::HasDevice());
    TraceRecorder trace;
    for (const Case& c : cases) Haptics::Pulse(c.intensity, c.sharpness);
    auto pulses = trace.Named("haptic");
    ASSERT_EQ(pulses.size(), std::size(cases));
    for (size_t i = 0; i < pulses.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "pulse " << cases[i].intensity << ", " << cases[i].sharpness);
        // 0.1f widened to double is about 0.1000000015, too far from 0.1 for this check, so the
        // trace must hold the short decimal value.
        EXPECT_DOUBLE_EQ(pulses[i]["intensity"].get<double>(), cases[i].tracedIntensity);
        EXPECT_DOUBLE_EQ(pulses[i]["sharpness"].get<double>(), cases[i].tracedSharpness);
    }
}

// The game vibrates before, or without, the devices being opened.
TEST_F(HapticPulses, AreTracedWithoutInitAndAfterShutdown) {
    TraceRecorder trace;
    Haptics::Pulse(0.5f, 0.5f);
    Haptics::Init();
    Haptics::Shutdown();
    EXPECT_FALSE(Haptics::HasDevice());
    Haptics::Pulse(0.3f, 0.5f);
    auto pulses = trace.Named("haptic");
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_DOUBLE_EQ(pulses[1]["intensity"].get<double>(), 0.3);
}

}  // namespace
