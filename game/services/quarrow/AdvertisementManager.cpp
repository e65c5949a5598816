/*
 * Forwards advertisement requests to the implementation held by QuarrowInternal and adds a bar of
 * its own behind the banner. The bar is created hidden, takes its height from the constants, and
 * is switched on from the banner's callback through SetBannerDisplayed, which keeps the flag and
 * the bar in step.
 */
#include "game/services/quarrow/AdvertisementManager.h"

#include "engine/assets/Asset.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectNode.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "game/services/quarrow/internal/AdvertisementManager.h"

void AdvertisementManager::OnCreate() {
    // The bar behind the banner lives for the program run; hidden until a banner shows.
    eng::Template* t = eng::Assets::Find<eng::Template>("BannerBackground");
    // Without the template there is no bar, and banners still work: the later uses of the pointer
    // check it for null.
    if (!t) return;
    BannerBackground = scene().Instantiate(*t);
    BannerBackground->SurviveLoads();
    if (!BannerBackground->Children().empty())
        if (auto* panel = BannerBackground->Children()[0]->Get<eng::RectNode>())
            panel->sizeDelta.y = float(QuarrowInternal::Constants().BannerHeight);
    BannerBackground->SetActive(false);
}

void AdvertisementManager::OnDestroy() {
    // The bar is a separate object that survives loads, so it doesn't go away with a scene and has
    // to be destroyed here, unless it is already gone.
    if (BannerBackground && !BannerBackground->Destroyed()) BannerBackground->scene().Destroy(BannerBackground);
    BannerBackground = nullptr;
}

void AdvertisementManager::Initialize() { QuarrowInternal::Advertisement().Initialize(); }

bool AdvertisementManager::IsInterstitialAvailable() { return QuarrowInternal::Advertisement().IsInterstitialAvailable(); }

bool AdvertisementManager::IsRewardedVideoAvailable() {
    return QuarrowInternal::Advertisement().IsRewardedVideoAvailable();
}

void AdvertisementManager::ShowInterstitial(std::function<void(bool)> onDone) {
    QuarrowInternal::Advertisement().ShowInterstitial(std::move(onDone));
}

void AdvertisementManager::ShowRewardedVideo(std::function<void(bool)> rewardedFinished) {
    QuarrowInternal::Advertisement().ShowRewardedVideo(std::move(rewardedFinished));
}

void AdvertisementManager::ShowBanner(std::function<void()> onDone) {
    // The bar waits for the banner to be on screen, and the caller's onDone runs before it
    // appears. The callback uses this component, which must still exist when the banner comes up.
    QuarrowInternal::Advertisement().ShowBanner([this, onDone = std::move(onDone)] {
        if (onDone) onDone();
        if (!_bannerDisplayed) SetBannerDisplayed(true);
    });
}

// The colour has no effect; the bar keeps the look of its template.
void AdvertisementManager::ShowBanner(eng::Color, std::function<void()> onDone) { ShowBanner(std::move(onDone)); }

void AdvertisementManager::ShowTestSuite() { QuarrowInternal::Advertisement().ShowTestSuite(); }

void AdvertisementManager::SetBannerDisplayed(bool displayed) {
    if (displayed == _bannerDisplayed) return;
    _bannerDisplayed = displayed;
    if (BannerBackground) BannerBackground->SetActive(displayed);
}
