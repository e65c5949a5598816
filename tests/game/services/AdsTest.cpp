// The game's advertisements: the banner from level number 2, the rewarded-video flags and each
// request's own outcome, the waits that always end, and the interstitial of the level change.
#include <gtest/gtest.h>

#include "engine/core/AppFocus.h"
#include "engine/scene/Scene.h"
#include "game/core/GameLogic.h"
#include "game/services/Ads.h"
#include "game/services/quarrow/AdvertisementManager.h"
#include "tests/game/services/AdsFixture.h"

namespace {
using Outcome = RewardedAdResult::Outcome;

class AdsTest : public AdsFixture {
protected:
    void SetUp() override {
        UseFake();
        StartWithServices({.savedLevel = 6, .interstitialCounter = 12.0f});
        ASSERT_NE(fake, nullptr);
    }
    RewardedAdResult request() {
        RewardedAdResult r;
        logic->Start(Ads::ShowRewardedAd(&r));
        return r;
    }
    int traced(const char* kind, const char* result) const {
        int n = 0;
        for (const auto& e : trace.Named("ad"))
            if (e["kind"] == kind && e["result"] == result) ++n;
        return n;
    }
};

TEST_F(AdsTest, BannerFromLevelNumberTwoOncePerLevelLoad) {
    struct Case {
        int level;  // 0-based
        int requests;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{4, 1}, Case{20, 1}}) {
        SCOPED_TRACE("level number " + std::to_string(c.level + 1));
        const int before = fake->bannerCalls;
        trace.Clear();
        StartWithServices({.savedLevel = c.level});
        Run(3);
        EXPECT_EQ(fake->bannerCalls - before, c.requests);
        EXPECT_EQ(traced("banner", "requested"), c.requests);
    }
    EXPECT_TRUE(advertisement->BannerDisplayed()) << "a shown banner raises its background bar";
}

// Each outcome of a rewarded video: the flags, the interstitial counter, the request's own result.
TEST_F(AdsTest, RewardedVideoOutcomes) {
    struct Case {
        const char* name;
        bool available;
        bool answer;
        Outcome outcome;
        bool prize;
        float counter;
    };
    const Case cases[] = {
        {"watched to the end zeroes the interstitial counter", true, true, Outcome::Rewarded, true, 0.0f},
        {"closed early", true, false, Outcome::NotRewarded, false, 12.0f},
        {"none available, right after a granted one", false, true, Outcome::Unavailable, false, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logic->saveData.interstitialCounter = 12.0f;
        Ads::RewardedAdReceivedPrize = true;  // as a granted video before leaves it
        fake->rewardedAvailable = c.available;
        const int asked = fake->rewardedCalls;
        RewardedAdResult r;
        logic->Start(Ads::ShowRewardedAd(&r));
        if (c.available) {
            ASSERT_EQ(fake->rewardedCalls, asked + 1);
            EXPECT_TRUE(Ads::RewardedAdIsPlaying);
            EXPECT_FALSE(r.Done());
            Run(5);
            EXPECT_FALSE(r.Done()) << "the wait holds until the layer answers";
            fake->AnswerRewarded(fake->rewardeds.size() - 1, c.answer);
        } else {
            EXPECT_EQ(fake->rewardedCalls, asked) << "nothing is shown when none is available";
        }
        Run(1);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(Ads::RewardedAdReceivedPrize, c.prize);
        EXPECT_FALSE(Ads::RewardedAdIsPlaying);
        EXPECT_EQ(logic->saveData.interstitialCounter, c.counter);
    }
}

// A second request while one plays ends at once unpaid and touches no flag; the first one's prize
// reaches only the first.
TEST_F(AdsTest, ARequestWhileOnePlaysEndsAtOnceAndEachReadsItsOwnResult) {
    RewardedAdResult first, second;
    logic->Start(Ads::ShowRewardedAd(&first));
    ASSERT_TRUE(Ads::RewardedAdIsPlaying);
    Ads::RewardedAdReceivedPrize = false;
    logic->Start(Ads::ShowRewardedAd(&second));
    EXPECT_EQ(second.outcome, Outcome::Busy);
    EXPECT_TRUE(Ads::RewardedAdIsPlaying) << "the playing video keeps its flag";
    EXPECT_EQ(fake->rewardedCalls, 1) << "the layer is not asked twice";
    fake->AnswerRewarded(0, true);
    Run(1);
    EXPECT_EQ(first.outcome, Outcome::Rewarded);
    EXPECT_EQ(second.outcome, Outcome::Busy);
    EXPECT_EQ(traced("rewarded", "busy"), 1);
    EXPECT_EQ(traced("rewarded", "rewarded"), 1);
}

// No answer: the wait ends after 60 s of real time, or a second after the app comes back to the
// front; an answer that comes later pays nothing and changes no flag.
TEST_F(AdsTest, EveryWaitEndsUnpaidWithoutAnAnswer) {
    struct Case {
        const char* name;
        bool rewarded;  // a rewarded video, else an interstitial
        bool focusBack;
        float endsBy;  // seconds after the request
        float stillWaitingAt;
    };
    const Case cases[] = {
        {"rewarded, no answer", true, false, 60.5f, 59.0f},
        {"rewarded, back in front", true, true, 6.5f, 5.5f},
        {"interstitial, no answer", false, false, 60.5f, 59.0f},
        {"interstitial, back in front", false, true, 6.5f, 5.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logic->saveData.interstitialCounter = 12.0f;
        RewardedAdResult r;
        eng::SequenceHandle h = c.rewarded ? logic->Start(Ads::ShowRewardedAd(&r)) : logic->Start(Ads::ShowInterstitial());
        const float dt = 0.25f;
        float t = 0.0f;
        for (; t < c.stillWaitingAt; t += dt) {
            if (c.focusBack && t >= 5.0f && t < 5.0f + dt) eng::AppFocus::Gained();
            Run(1, dt);
        }
        EXPECT_TRUE(h.Running());
        for (; t < c.endsBy; t += dt) Run(1, dt);
        EXPECT_FALSE(h.Running());
        EXPECT_FALSE(Ads::RewardedAdIsPlaying);
        EXPECT_FALSE(Ads::InterstitialIsPlaying);
        if (c.rewarded) {
            EXPECT_EQ(r.outcome, Outcome::TimedOut);
            fake->AnswerRewarded(fake->rewardeds.size() - 1, true);
            Run(1);
            EXPECT_FALSE(Ads::RewardedAdReceivedPrize) << "a late answer pays nothing";
            EXPECT_EQ(logic->saveData.interstitialCounter, 12.0f);
        } else {
            EXPECT_EQ(traced("interstitial", "timeout"), 1);
            trace.Clear();
        }
    }
}

// Leaving level number 3 with 40 s gathered: the raised level is on disk before the interstitial
// is asked for; the reload waits until the interstitial has closed.
TEST_F(AdsTest, TheLevelChangeSavesBeforeTheInterstitialAndWaitsForIt) {
    StartWithServices({.savedLevel = 2, .interstitialCounter = 40.0f, .coins = 5});
    logic->saveData.coins = 90;
    trace.Clear();
    logic->LoadNewLevel();
    int frames = 0;
    while (fake->interstitialCalls == 0 && frames++ < 120) Run(1);
    ASSERT_EQ(fake->interstitialCalls, 1);
    const SaveData onDisk = FileSave();
    EXPECT_EQ(onDisk.level, 3) << "written before the advertisement";
    EXPECT_EQ(onDisk.coins, 90);
    EXPECT_EQ(onDisk.interstitialCounter, 0.0f) << "the counter's reset is written with it";
    Run(30);
    EXPECT_TRUE(trace.Named("scene_loaded").empty()) << "the reload waits for the interstitial";
    fake->AnswerInterstitial(0, true);
    Run(2);
    ASSERT_EQ(trace.Named("scene_loaded").size(), 1u);
    EXPECT_EQ(trace.Named("scene_loaded")[0]["level"], 3);
    EXPECT_EQ(traced("interstitial", "shown"), 1);
}
}  // namespace
