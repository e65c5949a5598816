// The offline advertisement panel of development builds: its texts, its hide timers, its close
// control pressed through the touch input (by a test and by the bot), and what each close reports.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameLogic.h"
#include "game/debug/AutoPlayAds.h"
#include "game/services/Ads.h"
#include "game/services/quarrow/DebugInterstitial.h"
#include "tests/game/services/AdsFixture.h"

#if SH_DEV_FEATURES
namespace {
using Outcome = RewardedAdResult::Outcome;

// Requests go through the game's Ads calls, and the panel that answers them is looked up in the
// scene like any other object.
class DebugAdvertisementTest : public AdsFixture {
protected:
    // No fake advertisement SDK is installed here, so a request opens the debug panel. The event
    // system has to exist before Tap can reach a button.
    void SetUp() override {
        StartWithServices({.savedLevel = 6});
        AddEventSystem();
    }
    eng::Object* panel() const { return scene.FindObject("DebugInterstitial"); }
    // Looked up anew on each call, and null once the panel has gone, so call it only while a panel
    // is up.
    eng::Object* closeButton() const { return panel() ? panel()->Find("Panel/HideButton") : nullptr; }
};

TEST_F(DebugAdvertisementTest, PanelsCloseThroughTheirButtonAfterTheirTimer) {
    struct Case {
        const char* name;
        bool rewarded;
        float timer;
        const char* text;
    };
    const Case cases[] = {
        {"interstitial", false, 3.0f, "This is an interstitial debug UI for Editor Preview Purpose\n Hide Timer : 3s"},
        {"rewarded video", true, 7.0f, "This is a rewarded video debug UI for Editor Preview Purpose \n Hide Timer : 7s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardedAdResult r;
        // The panel is expected right after Start, with no frame run in between.
        eng::SequenceHandle h = c.rewarded ? logic->Start(Ads::ShowRewardedAd(&r)) : logic->Start(Ads::ShowInterstitial());
        ASSERT_NE(panel(), nullptr);
        DebugInterstitial* p = panel()->Get<DebugInterstitial>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->text->text, c.text);
        eng::Button* close = closeButton()->Get<eng::Button>();

        // Pressed before the ring is full: nothing happens.
        Run(int((c.timer - 0.5f) * 60.0f));
        // Half a second before the timer ends: 150 frames for the 3 s panel, 390 for the 7 s one.
        EXPECT_FALSE(close->IsInteractable());
        EXPECT_LT(p->hideFill->fillAmount, 1.0f);
        Tap(closeButton());
        EXPECT_TRUE(h.Running());

        // One more second carries the countdown past its end, so the same button now accepts the
        // tap.
        Run(60);
        EXPECT_TRUE(close->IsInteractable());
        EXPECT_EQ(p->hideFill->fillAmount, 1.0f);
        Tap(closeButton());
        EXPECT_FALSE(h.Running());
        EXPECT_EQ(panel(), nullptr) << "the panel is gone after closing";
        if (c.rewarded) {
            EXPECT_EQ(r.outcome, Outcome::Rewarded);
            EXPECT_TRUE(Ads::RewardedAdReceivedPrize);
        }
        const auto screens = trace.Named("screen");
        ASSERT_GE(screens.size(), 2u);
        EXPECT_EQ(screens.back()["name"], "ad_panel");
        EXPECT_EQ(screens.back()["success"], true);
        // Cleared so that the next case's screen events cannot be satisfied by those of this
        // panel.
        trace.Clear();
    }
}

TEST_F(DebugAdvertisementTest, TheSkipControlAndASceneLoadCloseWithoutReward) {
    RewardedAdResult skipped;
    logic->Start(Ads::ShowRewardedAd(&skipped));
    Run(5);
    // Skipping works after five frames, long before the 7 s timer, and ends the request without a
    // reward.
    Tap(panel()->Find("Panel/SkipButton"));
    EXPECT_EQ(skipped.outcome, Outcome::NotRewarded);

    // A scene load takes the panel away: the request ends unpaid rather than hanging.
    RewardedAdResult interrupted;
    // Clears what the skipped request left in the static Ads state before a second one starts.
    Ads::ResetForTests();
    DebugInterstitial* p = nullptr;
    {
        // The value starts as true, so reading false later proves that the callback delivered it.
        bool answered = false, value = true;
        logic->Start(Ads::ShowRewardedAd(&interrupted));
        p = panel()->Get<DebugInterstitial>();
        // The panel's own callback is wrapped, not replaced: the test records the answer, then
        // passes it on so the request can still finish. The wrapper holds references to locals of
        // this block, so the scene load must happen inside it.
        auto original = std::move(p->onClosed);
        p->onClosed = [&, original](bool v) {
            answered = true;
            value = v;
            original(v);
        };
        StartLevel({.savedLevel = 6});
        EXPECT_TRUE(answered);
        EXPECT_FALSE(value);
    }
    EXPECT_FALSE(Ads::RewardedAdIsPlaying);
}

// The bot finds the close control through the UI and taps it once it can be pressed.
TEST_F(DebugAdvertisementTest, TheBotClosesThePanelThroughTheTouchPath) {
    RewardedAdResult r;
    logic->Start(Ads::ShowRewardedAd(&r));
    int frames = 0;
    // Capped at 600 frames, 10 s, so a panel that never closes fails the test instead of hanging
    // it.
    while (!r.Done() && frames++ < 60 * 10) {
        // The bot acts every half second. Its step must return true during the countdown too, when
        // there is a panel but no button ready to press.
        if (frames % 30 == 0) {
            EXPECT_TRUE(AutoPlayAds::Step(scene, &script, eng::Time::unscaledTime));
        }
        Run(1);
    }
    EXPECT_EQ(r.outcome, Outcome::Rewarded);
    // Getting there sooner would mean that the bot had gone round the countdown: 7 s is 420
    // frames.
    EXPECT_GE(frames, 7 * 60) << "not before the rewarded panel's 7 s";
    EXPECT_FALSE(AutoPlayAds::Step(scene, &script, eng::Time::unscaledTime)) << "nothing left to close";
}
}  // namespace
#endif
