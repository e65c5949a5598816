#pragma once
#include <string>

namespace quarrow {

// One analytics back-end of the layer's fan-out.
class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;
    virtual bool IsInitialized() const = 0;
    virtual void SetInitialized(bool value) = 0;
    virtual void Initialize() = 0;
    virtual void InterstitialShowed() = 0;
    virtual void RewardVideoValidated() = 0;
    virtual void BannerLoaded() = 0;
    virtual void ApplicationInstalled() = 0;
    virtual void ApplicationSession() = 0;
    virtual void LevelStarted(const std::string& levelName) = 0;
    virtual void LevelPassed(const std::string& levelName, int score) = 0;
    virtual void LevelFailed(const std::string& levelName, int score) = 0;
    virtual void CustomEvent(const std::string& eventName) = 0;
    virtual void CustomEvent(const std::string& eventName, float eventValue) = 0;
    // Consent withdrawn: nothing more is sent in this run.
    virtual void Stop() = 0;
};

}  // namespace quarrow
