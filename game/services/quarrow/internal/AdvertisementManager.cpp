/*
 * Passes advertisement requests to one implementation chosen at construction, and adds a minimum
 * gap between interstitials and the analytics reports. Public calls check missing() first, so
 * without an implementation nothing is shown and availability reads false. The implementation's
 * answers come back through wrapping callbacks, which report to analytics before the caller hears
 * the result.
 */
#include "game/services/quarrow/internal/AdvertisementManager.h"

#include "game/services/quarrow/Clock.h"
#include "game/services/quarrow/DebugAdvertisementManager.h"
#include "game/services/quarrow/MediationManager.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "game/services/quarrow/QuarrowLog.h"
#include "game/services/quarrow/internal/AnalyticsManager.h"

namespace quarrow {

AdvertisementBase::AdvertisementBase() {}

}  // namespace quarrow

namespace quarrow::internal {

namespace {
std::unique_ptr<AdvertisementBase> makeImplementation() {
    // The factory has the first say and its result is final: a null from it leaves the manager
    // without an implementation, with no fallback to the ones below.
    if (QuarrowInternal::advertisementFactory) return QuarrowInternal::advertisementFactory();
#if SH_DEV_FEATURES
    if (!QuarrowInternal::useMediation) return std::make_unique<DebugAdvertisementManager>();
#endif
    return std::make_unique<MediationManager>();
}
}  // namespace

AdvertisementManager::AdvertisementManager(const GameInfos& settings) {
    // Only the address is kept, here and in the implementation, so the settings must outlive both.
    Configuration = &settings;
    _advertisement = makeImplementation();
    if (_advertisement) _advertisement->Configuration = &settings;
}

AdvertisementManager::~AdvertisementManager() = default;

bool AdvertisementManager::missing() const {
    if (_advertisement) return false;
    Log("Advertisement configuration no present");
    return true;
}

void AdvertisementManager::Initialize() {
    if (!missing()) _advertisement->Initialize();
}

bool AdvertisementManager::IsInterstitialAvailable() { return !missing() && _advertisement->IsInterstitialAvailable(); }

bool AdvertisementManager::IsRewardedVideoAvailable() { return !missing() && _advertisement->IsRewardedVideoAvailable(); }

void AdvertisementManager::ShowInterstitial(BoolCallback onShown) {
    if (missing()) return;
    const double delay = double(QuarrowInternal::Constants().InterstitialDelay);
    // With a delay of 30 and a last stamp of 100, a request at 120 is refused (20 < 30) and one at
    // 130 goes through.
    if (_lastInterstitialShowed && Clock::Monotonic() - *_lastInterstitialShowed < delay) {
        // A refused request still gets its answer. The stamp stays as it was, so repeated tries do
        // not lengthen the wait.
        if (onShown) onShown(false);
        return;
    }
    _advertisement->ShowInterstitial([this, onShown = std::move(onShown)](bool shown) {
        QuarrowInternal::Analytics().InterstitialShowed();
        if (onShown) onShown(shown);
        // Stamped when the implementation answers, not when it was asked: a request at 20 answered
        // at 50 starts the gap at 50. The callback writes to this manager, which must still exist
        // then.
        _lastInterstitialShowed = Clock::Monotonic();
    });
}

void AdvertisementManager::ShowRewardedVideo(BoolCallback onRewardedFinished) {
    if (missing()) return;
    _advertisement->ShowRewardedVideo([onRewardedFinished = std::move(onRewardedFinished)](bool rewarded) {
        QuarrowInternal::Analytics().RewardVideoValidated();
        if (onRewardedFinished) onRewardedFinished(rewarded);
    });
}

void AdvertisementManager::ShowBanner(Callback onShown) {
    if (missing()) return;
    _advertisement->ShowBanner([onShown = std::move(onShown)] {
        QuarrowInternal::Analytics().BannerLoaded();
        if (onShown) onShown();
    });
}

void AdvertisementManager::HideBanner(Callback onHidden) {
    if (!missing()) _advertisement->HideBanner(std::move(onHidden));
}

void AdvertisementManager::ShowTestSuite() {
    if (!missing()) _advertisement->ShowTestSuite();
}

}  // namespace quarrow::internal
