#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "game/services/quarrow/AdvertisementBase.h"

namespace quarrow {

// The advertisement implementation over the mediation SDK, with the ad-unit ids of the
// configuration (the Android one on every platform). The SDK's consent flag is set from the
// stored answer before it starts.
class MediationManager : public AdvertisementBase {
public:
    void Initialize() override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(BoolCallback onShown) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(BoolCallback onRewardedFinished) override;
    void ShowBanner(Callback onShown) override;
    void HideBanner(Callback onHidden) override;
    void ShowTestSuite() override;

private:
    const GameConfiguration& ids() const;
    void OnSDKInitialized();
    // The one pending completion of each kind (set before the SDK is asked).
    BoolCallback interstitialDone, rewardedDone;
    Callback bannerShown;
    bool rewardEarned = false;
    bool bannerWanted = false;
};

}  // namespace quarrow

// Runs the mediation SDK's frame step (its timers and event delivery) on the frame thread.
class MediationPump : public eng::Component {
    SH_COMPONENT(MediationPump)
public:
    static void Reflect(eng::Fields<MediationPump>& f) {}
    void OnUpdate() override;
};
