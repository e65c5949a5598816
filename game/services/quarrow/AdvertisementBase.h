#pragma once
#include <functional>

#include "game/services/quarrow/GameInfos.h"

namespace quarrow {

using BoolCallback = std::function<void(bool)>;
using Callback = std::function<void()>;

// What every advertisement implementation offers: the wrapper that the layer holds, the
// mediation SDK's and the offline panel's. Each completion callback is called at most once.
class AdvertisementBase {
public:
    AdvertisementBase();
    virtual ~AdvertisementBase() = default;
    AdvertisementBase(const AdvertisementBase&) = delete;
    AdvertisementBase& operator=(const AdvertisementBase&) = delete;

    // Starts the implementation (the SDK with its key and consent flag, or nothing).
    virtual void Initialize() = 0;
    // Whether an interstitial can be shown now.
    virtual bool IsInterstitialAvailable() = 0;
    // Shows one; onShown(true) once it has closed, onShown(false) when it could not be shown.
    virtual void ShowInterstitial(BoolCallback onShown) = 0;
    // Whether a rewarded video can be shown now.
    virtual bool IsRewardedVideoAvailable() = 0;
    // Shows one; onRewardedFinished(true) only when the player earned the reward.
    virtual void ShowRewardedVideo(BoolCallback onRewardedFinished) = 0;
    // Shows the banner; onShown once it is on screen.
    virtual void ShowBanner(Callback onShown) = 0;
    virtual void HideBanner(Callback onHidden) = 0;
    // Opens the SDK's own test and debugging screen, where there is one.
    virtual void ShowTestSuite() = 0;

    ConfigType ConfigurationType = ConfigType::Android;
    const GameInfos* Configuration = nullptr;
};

}  // namespace quarrow
