#pragma once
#include "game/services/quarrow/IAnalyticsManager.h"

namespace quarrow {

// The game-analytics back-end: progression, design and ad events; the install and session
// counters "FirstLaunch" and "SessionCount" in the preferences.
class EventAnalyticsManager : public IAnalyticsManager {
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
    bool initialized = false;
};

}  // namespace quarrow
