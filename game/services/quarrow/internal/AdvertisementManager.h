#pragma once
#include <memory>
#include <optional>

#include "game/services/quarrow/AdvertisementBase.h"

namespace quarrow::internal {

// The layer's advertisement manager: owns the active implementation, keeps interstitials at least
// InterstitialDelay seconds apart (on the monotonic clock) and reports every shown advertisement
// to analytics.
class AdvertisementManager : public AdvertisementBase {
public:
    explicit AdvertisementManager(const GameInfos& settings);
    ~AdvertisementManager() override;

    void Initialize() override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(BoolCallback onShown) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(BoolCallback onRewardedFinished) override;
    void ShowBanner(Callback onShown) override;
    void HideBanner(Callback onHidden) override;
    void ShowTestSuite() override;

    // The implementation in use (the offline panel or the mediation SDK); none only if none was made.
    AdvertisementBase* Implementation() const { return _advertisement.get(); }

private:
    bool missing() const;
    std::unique_ptr<AdvertisementBase> _advertisement;
    // Monotonic seconds when the last interstitial closed; none before the first, which is never delayed.
    std::optional<double> _lastInterstitialShowed;
};

}  // namespace quarrow::internal
