#pragma once
#include <string>

#include "game/services/quarrow/IAnalyticsManager.h"

namespace quarrow {

// The attribution back-end: install, session and ad events. Level and design reports are not
// its business.
class AttributionManager : public IAnalyticsManager {
public:
    bool IsInitialized() const override { return initialized; }
    void SetInitialized(bool value) override { initialized = value; }
    void Initialize() override;
    void InterstitialShowed() override;
    void RewardVideoValidated() override;
    void BannerLoaded() override;
    void ApplicationInstalled() override;
    void ApplicationSession() override;
    void LevelStarted(const std::string& levelName) override;
    void LevelPassed(const std::string& levelName, int score) override;
    void LevelFailed(const std::string& levelName, int score) override;
    void CustomEvent(const std::string& eventName) override;
    void CustomEvent(const std::string& eventName, float eventValue) override;
    void Stop() override;

private:
    void notSupported(const char* what);
    bool initialized = false;
    // Public client identifiers; never logged.
    std::string _attributionKey;
    std::string _appId;
};

}  // namespace quarrow
