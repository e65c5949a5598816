#include "game/services/quarrow/DebugInterstitial.h"

#if SH_DEV_FEATURES
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
// The hide timer as the panel prints it: whole seconds without a fraction.
std::string seconds(float s) {
    // 3.0 gives "3" here. Otherwise 2.5 prints as "2.500000" and loses its trailing zeros to
    // become "2.5"; a whole number sent that way would keep a bare point, "3.".
    if (s == std::floor(s)) return std::to_string(int(s));
    std::string t = std::to_string(s);
    t.erase(t.find_last_not_of('0') + 1);
    return t;
}
const char* kindName(InterstitialDebugType k) { return k == InterstitialDebugType::Interstitial ? "interstitial" : "rewarded"; }
}  // namespace

void DebugInterstitial::Reflect(eng::Fields<DebugInterstitial>& f) {
    f.Field("text", &DebugInterstitial::text)
        .Field("HideButton", &DebugInterstitial::HideButton)
        .Field("hideFill", &DebugInterstitial::hideFill)
        .Field("skipButton", &DebugInterstitial::skipButton);
}

void DebugInterstitial::OnCreate() {
    if (HideButton) HideButton->AddListener([this] { close(true); });
    if (skipButton) skipButton->AddListener([this] { close(false); });
}

void DebugInterstitial::Initialize(float timer, InterstitialDebugType k) {
    hideTimer = timer;
    kind = k;
    elapsed = 0.0f;
    if (text) {
        const std::string t = k == InterstitialDebugType::Interstitial
                                  ? "This is an interstitial debug UI for Editor Preview Purpose\n Hide Timer : {0}s"
                                  : "This is a rewarded video debug UI for Editor Preview Purpose \n Hide Timer : {0}s";
        std::string s = t;
        // Both texts must keep the {0} mark: without it find() returns npos and replace() throws.
        s.replace(s.find("{0}"), 3, seconds(timer));
        text->SetText(s);
    }
    if (hideFill) hideFill->SetFillAmount(0.0f);
    if (HideButton) HideButton->interactable = false;
    eng::Trace::Event("screen", {{"name", "ad_panel"}, {"state", "open"}, {"kind", kindName(k)}});
}

void DebugInterstitial::OnUpdate() {
    if (closed) return;
    // Real time: the panel counts down whatever the game's time scale is.
    elapsed += eng::Time::unscaledDeltaTime;
    // With a 3 s timer, 1.5 s elapsed gives 0.5. The cap makes a full bar exactly 1, which unlocks
    // the button below; a zero or negative timer counts as full at the first update.
    const float fill = hideTimer > 0.0f ? std::min(1.0f, elapsed / hideTimer) : 1.0f;
    if (hideFill) hideFill->SetFillAmount(fill);
    if (HideButton) HideButton->interactable = fill >= 1.0f;
}

// Does nothing after a button has closed the panel; otherwise the waiting caller hears of failure.
void DebugInterstitial::OnDestroy() { close(false); }

void DebugInterstitial::close(bool success) {
    if (closed) return;
    // Set before the handler runs, because the handler destroys the panel and OnDestroy calls
    // close() again.
    closed = true;
    eng::Trace::Event("screen", {{"name", "ad_panel"}, {"state", "closed"}, {"kind", kindName(kind)}, {"success", success}});
    if (auto handler = std::move(onClosed)) handler(success);
}
#endif
