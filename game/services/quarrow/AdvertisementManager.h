#pragma once
#include <functional>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

// The public advertisement manager of the service layer, reached as QuarrowSDK::Advertisement():
// forwards to the layer's internal manager, and shows the banner's background bar while a banner
// is up.
class AdvertisementManager : public eng::Component {
    SH_COMPONENT(AdvertisementManager)
public:
    static void Reflect(eng::Fields<AdvertisementManager>& f) {}

    void OnCreate() override;
    void OnDestroy() override;

    void Initialize();
    bool IsInterstitialAvailable();
    bool IsRewardedVideoAvailable();
    void ShowInterstitial(std::function<void(bool)> onDone);
    void ShowRewardedVideo(std::function<void(bool)> rewardedFinished);
    void ShowBanner(std::function<void()> onDone = {});
    // The colour is not applied (the bar has its authored look).
    void ShowBanner(eng::Color bannerColor, std::function<void()> onDone = {});
    void ShowTestSuite();

    // Setting a new value shows or hides the background bar; setting the same value does nothing.
    bool BannerDisplayed() const { return _bannerDisplayed; }
    void SetBannerDisplayed(bool displayed);

    // The bar under the banner (a persistent object made from the "BannerBackground" template).
    eng::Object* BannerBackground = nullptr;

private:
    bool _bannerDisplayed = false;
};
