// The service layer keeps interstitials InterstitialDelay seconds apart on the monotonic clock:
// whatever the device's date does, the gap is measured in elapsed time.
#include <gtest/gtest.h>

#include "game/services/quarrow/Clock.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "game/services/quarrow/internal/AdvertisementManager.h"
#include "tests/game/services/AdsFixture.h"

namespace {
double monotonicNow = 1000.0;
double wallNow = 1.7e9;

class InterstitialDelayTest : public AdsFixture {
protected:
    void SetUp() override {
        UseFake();
        quarrow::Clock::monotonicSource = [] { return monotonicNow; };
        quarrow::Clock::wallSource = [] { return wallNow; };
    }
    // Asks the layer for an interstitial, answers it at once when the SDK is asked; what reached the caller.
    int show() {
        int result = -1;
        const int asked = fake->interstitialCalls;
        QuarrowInternal::Advertisement().ShowInterstitial([&](bool shown) { result = shown; });
        if (fake->interstitialCalls > asked) fake->AnswerInterstitial(fake->interstitials.size() - 1, true);
        return result;
    }
};

TEST_F(InterstitialDelayTest, AtLeastTheDelayApartWhateverTheWallClockDoes) {
    QuarrowInternal::Get();
    ASSERT_NE(fake, nullptr);
    ASSERT_EQ(QuarrowInternal::Constants().InterstitialDelay, 30);
    struct Step {
        const char* name;
        double elapsed;  // monotonic seconds since the previous step
        double wallJump;  // the device's date moved by this much
        int result;       // what the caller hears: 1 shown, 0 refused
        bool sdkAsked;
    };
    const Step steps[] = {
        {"the first of the run is never delayed", 0.0, 0.0, 1, true},
        {"10 s later", 10.0, 0.0, 0, false},
        {"the date set a day ahead", 1.0, 86400.0, 0, false},
        {"the date set two days back", 1.0, -172800.0, 0, false},
        {"29.9 s after the first", 17.9, 0.0, 0, false},
        {"30 s after the first", 0.1, 0.0, 1, true},
        {"right after, the date a year back", 0.5, -3.15e7, 0, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        monotonicNow += s.elapsed;
        wallNow += s.wallJump;
        const int asked = fake->interstitialCalls;
        EXPECT_EQ(show(), s.result);
        EXPECT_EQ(fake->interstitialCalls > asked, s.sdkAsked);
    }
}
}  // namespace
