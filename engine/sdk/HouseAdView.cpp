/*
 * Runs the countdown of a house advertisement. Begin sets its length and kind, OnUpdate refreshes
 * the controls, and the close button or the view's destruction reports the outcome to
 * MediationSdk::CloseShown, once, guarded by `closed`.
 */
#include "engine/sdk/HouseAdView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sdk {

void HouseAdView::Reflect(eng::Fields<HouseAdView>& f) {
    f.Field("countdownText", &HouseAdView::countdownText)
        .Field("hintText", &HouseAdView::hintText)
        .Field("closeButton", &HouseAdView::closeButton)
        .Field("progress", &HouseAdView::progress);
}

void HouseAdView::OnCreate() {
    if (closeButton) closeButton->AddListener([this] {
        if (closed) return;
        // Set before CloseShown, which destroys this view: OnDestroy must not report again.
        closed = true;
        MediationSdk::CloseShown(Finished());
    });
}

void HouseAdView::Begin(float s, bool r) {
    seconds = s;
    rewarded = r;
    elapsed = 0.0f;
    OnUpdate();
}

void HouseAdView::OnUpdate() {
    // Unscaled time, so the countdown does not depend on the game's time scale.
    elapsed += eng::Time::unscaledDeltaTime;
    const float left = std::max(0.0f, seconds - elapsed);
    // Rounded up: 4.2 seconds left shows "5", and "1" stays until the end.
    if (countdownText) countdownText->SetText(left > 0.0f ? std::to_string(int(std::ceil(left))) : "");
    if (progress) progress->SetFillAmount(seconds > 0.0f ? std::min(1.0f, elapsed / seconds) : 1.0f);
    // An interstitial can be closed once its countdown has run; a rewarded one at any time.
    if (closeButton) closeButton->interactable = rewarded || left <= 0.0f;
    if (hintText) hintText->SetText(rewarded ? (left > 0.0f ? "看完广告即可获得奖励" : "奖励已获得！") : "");
}

void HouseAdView::OnDestroy() {
    if (!closed) {
        closed = true;
        MediationSdk::CloseShown(false);
    }
}

}  // namespace sdk
