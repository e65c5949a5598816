/*
 * Counts quick taps on a button and opens the mediation test suite after ten. Each tap restarts a
 * timer that a per-frame coroutine advances, and the coroutine clears the count when the timer
 * runs out.
 */
#include "game/services/quarrow/MediationDebugButton.h"

#if SH_DEV_FEATURES
#include "engine/core/Time.h"
#include "engine/scene/Object.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/ui/Button.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "game/services/quarrow/internal/AdvertisementManager.h"

void MediationDebugButton::OnCreate() {
    if (eng::Button* b = Get<eng::Button>()) b->AddListener([this] { ShowMediationDebugger(); });
}

void MediationDebugButton::OnStart() { Start(countDown()); }

eng::Sequence MediationDebugButton::countDown() {
    for (;;) {
        timer += eng::Time::unscaledDeltaTime;
        if (timer >= 0.5f) {
            timer = 0.0f;
            tapCount = 0;
        }
        co_await eng::NextFrame();
    }
}

void MediationDebugButton::ShowMediationDebugger() {
    tapCount += 1;
    timer = 0.0f;
    // Taps made before the SDK is ready keep counting, so an eleventh or later one can still open
    // it.
    if (tapCount >= 10 && sdk::MediationSdk::IsInitialized()) {
        QuarrowInternal::Advertisement().ShowTestSuite();
        tapCount = 0;
    }
}
#endif
