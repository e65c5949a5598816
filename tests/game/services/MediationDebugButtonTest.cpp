// The hidden switch of the mediation debugger (development builds): ten quick taps open it, nine
// do nothing, taps half a second apart never do.
#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/MediationSdk.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "tests/game/services/AdsFixture.h"

#if SH_DEV_FEATURES
namespace {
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
}  // namespace
#endif
