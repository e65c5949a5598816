// The mediation form over the offline mediation SDK: units load after a delay and are retried
// with a growing back-off after a failure; the house advertisement pays only when watched to the
// end; each completion arrives once, on the frame thread, through the SDK's frame step.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/ui/Button.h"
#include "game/core/GameLogic.h"
#include "game/debug/AutoPlayAds.h"
#include "game/services/Ads.h"
#include "game/services/quarrow/AdvertisementManager.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "tests/game/services/AdsFixture.h"

namespace {
using sdk::MediationSdk;
using Outcome = RewardedAdResult::Outcome;

class MediationTest : public AdsFixture {
protected:
    void SetUp() override {
        MediationSdk::Reset();
        QuarrowInternal::useMediation = true;
        StartWithServices({.savedLevel = 6});
        AddEventSystem();
    }
    ~MediationTest() override {
        MediationSdk::Reset();
        QuarrowInternal::useMediation = false;
    }
    eng::Object* houseAd() const { return scene.FindObject("HouseAd"); }
    const std::string& rewardedUnit() const {
        return QuarrowInternal::Settings().GetConfigurationForCurrentPlatform().RewardedVideoId;
    }
};

TEST_F(MediationTest, UnitsLoadAfterADelayAndRetryWithBackOff) {
    EXPECT_FALSE(MediationSdk::IsInitialized());
    MediationSdk::failNextLoads = 4;  // the first loads of both units fail, then the rewarded one twice more
    Run(int(0.6f * 60));
    EXPECT_TRUE(MediationSdk::IsInitialized());
    EXPECT_FALSE(MediationSdk::IsRewardedAdReady(rewardedUnit()));
    // Loads: 1 s, then retries after 2 s, 4 s ... of back-off, each with its own 1 s load.
    struct Check {
        float at;  // seconds after initialisation
        bool ready;
    };
    float t = 0.0f;
    bool lastReady = false;
    float readyAt = -1.0f;
    while (t < 30.0f) {
        Run(1);
        t += 1.0f / 60.0f;
        const bool r = MediationSdk::IsRewardedAdReady(rewardedUnit());
        if (r && !lastReady) readyAt = t;
        lastReady = r;
    }
    // Rewarded: fails at 1 s (retry after 2 s), fails at 4 s (retry after 4 s), ready at 9 s.
    // (The interstitial takes the first of the four failures.)
    EXPECT_GT(readyAt, 0.0f);
    EXPECT_TRUE(lastReady);
    EXPECT_GE(readyAt, 8.5f);
    EXPECT_LE(readyAt, 16.5f);
    EXPECT_FALSE(Ads::RewardedAdBusy());
}

TEST_F(MediationTest, TheHouseAdvertisementPaysOnlyWhenWatchedToTheEnd) {
    Run(int(2.0f * 60));  // initialised and loaded
    ASSERT_TRUE(MediationSdk::IsRewardedAdReady(rewardedUnit()));
    struct Case {
        const char* name;
        float closeAfter;  // seconds
        Outcome outcome;
    };
    const Case cases[] = {
        {"closed after 3 s", 3.0f, Outcome::NotRewarded},
        {"watched to the end", MediationSdk::rewardedSeconds + 0.5f, Outcome::Rewarded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(int(1.5f * 60));  // the next one has loaded
        RewardedAdResult r;
        logic->Start(Ads::ShowRewardedAd(&r));
        ASSERT_NE(houseAd(), nullptr);
        Run(int(c.closeAfter * 60));
        EXPECT_FALSE(r.Done());
        Tap(houseAd()->Find("Top/Close"));
        Run(2);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(houseAd(), nullptr);
        EXPECT_EQ(Ads::RewardedAdReceivedPrize, c.outcome == Outcome::Rewarded);
    }
}

TEST_F(MediationTest, AnInterstitialCanCloseOnlyAfterItsCountdownAndTheBotWaitsForIt) {
    Run(int(2.0f * 60));
    eng::SequenceHandle h = logic->Start(Ads::ShowInterstitial());
    ASSERT_NE(houseAd(), nullptr);
    eng::Button* close = houseAd()->Find("Top/Close")->Get<eng::Button>();
    Run(60);
    EXPECT_FALSE(close->IsInteractable());
    int frames = 0;
    while (h.Running() && frames++ < 20 * 60) {
        if (frames % 30 == 0) AutoPlayAds::Step(scene, &script, eng::Time::unscaledTime);
        Run(1);
    }
    EXPECT_FALSE(h.Running());
    EXPECT_GE(frames, int((MediationSdk::interstitialSeconds - 1.0f) * 60));
    EXPECT_EQ(trace.Named("ad").back()["result"], "shown");
}
}  // namespace

namespace {
// The banner: asked for before the SDK has started, it shows once it has, as the SDK's house
// banner on the bar; hiding takes it away (the bar is the layer's, not the SDK's).
TEST_F(MediationTest, TheBannerShowsTheHouseBannerOnceTheSdkHasStarted) {
    Run(1);  // the level's own banner request (level number 7) goes first; this one replaces it
    int shown = 0;
    advertisement->ShowBanner([&] { ++shown; });
    ASSERT_FALSE(MediationSdk::IsInitialized());
    EXPECT_EQ(scene.FindObject("HouseBanner"), nullptr) << "nothing before the SDK has started";
    EXPECT_TRUE(advertisement->BannerDisplayed()) << "the bar behind it shows at once";
    Run(int(0.6f * 60));
    ASSERT_TRUE(MediationSdk::IsInitialized());
    eng::Object* banner = scene.FindObject("HouseBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->SurvivesLoads());
    EXPECT_EQ(shown, 1);
    advertisement->ShowBanner(nullptr);
    Run(2);
    EXPECT_EQ(scene.FindObject("HouseBanner"), banner) << "a second request keeps the one banner";
    EXPECT_FALSE(banner->Destroyed());
    MediationSdk::HideBanner(QuarrowInternal::Settings().GetConfigurationForCurrentPlatform().BannerId);
    Run(1);
    EXPECT_EQ(scene.FindObject("HouseBanner"), nullptr);
}
}  // namespace
