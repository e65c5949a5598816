// The hidden switch of the mediation debugger (development builds): ten quick taps open it, nine
// do nothing, taps half a second apart never do.
#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/ui/Text.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "tests/game/services/AdsFixture.h"

#if SH_DEV_FEATURES
namespace {
using quarrow::GameConfiguration;
using sdk::MediationSdk;

class MediationDebugButtonTest : public AdsFixture {
protected:
    void SetUp() override {
        MediationSdk::Reset();
        QuarrowInternal::useMediation = true;
        StartWithServices({.savedLevel = 6});
        AddEventSystem();
        Run(60);  // the SDK has initialised
        ASSERT_TRUE(MediationSdk::IsInitialized());
    }
    ~MediationDebugButtonTest() override {
        MediationSdk::Reset();
        MediationSdk::initDelay = 0.5;
        QuarrowInternal::useMediation = false;
    }
    // `taps` taps on the hidden control, `gap` seconds apart (each tap takes a few frames itself).
    void tap(int taps, float gap) {
        eng::Object* spot = scene.FindObject("MediationDebugButton");
        ASSERT_NE(spot, nullptr);
        for (int i = 0; i < taps; ++i) {
            Tap(spot->Find("Hotspot"));
            if (gap > 0.0f) Run(int(gap * 60.0f));
        }
    }
};

TEST_F(MediationDebugButtonTest, TenQuickTapsOpenTheDebugger) {
    struct Case {
        const char* name;
        int taps;
        float gap;
        bool opens;
    };
    const Case cases[] = {
        {"nine quick taps", 9, 0.0f, false},
        {"ten taps half a second apart", 10, 0.5f, false},
        {"ten quick taps", 10, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediationSdk::Reset();
        MediationSdk::InitializeSdk();
        MediationSdk::initDelay = 0.0;
        Run(2);
        Run(40);  // any count from before has lapsed
        tap(c.taps, c.gap);
        EXPECT_EQ(MediationSdk::DebuggerShown(), c.opens);
    }
}
// The debugger itself: a panel with the SDK's state and every unit's, kept current, closed by its
// control.
TEST_F(MediationDebugButtonTest, TheDebuggerPanelShowsTheUnitsAndCloses) {
    Run(90);  // the units have loaded
    tap(10, 0.0f);
    eng::Object* panel = scene.FindObject("MediationDebugger");
    ASSERT_NE(panel, nullptr);
    eng::Object* body = panel->Find("Panel/Body");
    ASSERT_NE(body, nullptr);
    const std::string& text = body->Get<eng::Text>()->text;
    const GameConfiguration& ids = QuarrowInternal::Settings().GetConfigurationForCurrentPlatform();
    EXPECT_NE(text.find("SDK：已初始化"), std::string::npos) << text;
    EXPECT_NE(text.find(ids.InterstitialId + "：已就绪"), std::string::npos) << text;
    EXPECT_NE(text.find(ids.RewardedVideoId + "：已就绪"), std::string::npos) << text;
    // It follows the SDK: a shown interstitial uses its unit up.
    MediationSdk::ShowInterstitial(ids.InterstitialId);
    Run(2);
    EXPECT_NE(panel->Find("Panel/Body")->Get<eng::Text>()->text.find(ids.InterstitialId + "：空闲"), std::string::npos);
    MediationSdk::CloseShown(true);
    Run(2);
    Tap(panel->Find("Panel/Close"));
    EXPECT_EQ(scene.FindObject("MediationDebugger"), nullptr);
}
}  // namespace
#endif
