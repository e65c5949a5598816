#include "game/services/quarrow/AdvertisementManager.h"

#include "engine/scene/Object.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "game/services/quarrow/internal/AdvertisementManager.h"

void AdvertisementManager::OnCreate() {}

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
    QuarrowInternal::Advertisement().ShowBanner([this, onDone = std::move(onDone)] {
        if (onDone) onDone();
        if (!_bannerDisplayed) SetBannerDisplayed(true);
    });
}

void AdvertisementManager::ShowBanner(eng::Color, std::function<void()> onDone) { ShowBanner(std::move(onDone)); }

void AdvertisementManager::ShowTestSuite() { QuarrowInternal::Advertisement().ShowTestSuite(); }

void AdvertisementManager::SetBannerDisplayed(bool displayed) {
    if (displayed == _bannerDisplayed) return;
    _bannerDisplayed = displayed;
    if (BannerBackground) BannerBackground->SetActive(displayed);
}
