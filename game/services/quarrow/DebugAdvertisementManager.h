#pragma once
// Development builds only: the offline advertisement implementation.
#if SH_DEV_FEATURES
#include "game/services/quarrow/AdvertisementBase.h"

enum class InterstitialDebugType;

namespace quarrow {

// Shows a local panel (the template "Debug/DebugInterstitial") in place of every interstitial
// and rewarded video; always available, and it pays whenever the panel is closed through its
// close button. Hide timers: 3 s for an interstitial, 7 s for a rewarded video.
class DebugAdvertisementManager : public AdvertisementBase {
public:
    static constexpr float InterstitialHideTimer = 3.0f;
    static constexpr float RewardedHideTimer = 7.0f;
    static constexpr const char* PanelTemplate = "Debug/DebugInterstitial";

    void Initialize() override;
    bool IsInterstitialAvailable() override { return true; }
    void ShowInterstitial(BoolCallback onShown) override;
    bool IsRewardedVideoAvailable() override { return true; }
    void ShowRewardedVideo(BoolCallback onRewardedFinished) override;
    void ShowBanner(Callback onShown) override;
    void HideBanner(Callback onHidden) override;
    void ShowTestSuite() override;

private:
    void showPanel(float hideTimer, InterstitialDebugType kind, BoolCallback done);
};

}  // namespace quarrow
#endif
