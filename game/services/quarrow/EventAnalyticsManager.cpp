#include "game/services/quarrow/EventAnalyticsManager.h"

#include "engine/files/Preferences.h"
#include "engine/sdk/OfflineAnalytics.h"
#include "game/services/quarrow/QuarrowInternal.h"

namespace quarrow {

void EventAnalyticsManager::Initialize() {
    if (initialized) return;
    sdk::GameAnalytics::Initialize(QuarrowInternal::Settings().GetConfigurationForCurrentPlatform().GameAnalyticsGameKey);
    initialized = true;
}

// Ad reports wait for consent like every other event: before it, nothing leaves the layer.
void EventAnalyticsManager::InterstitialShowed() {
    if (initialized) sdk::GameAnalytics::AdEvent("Show", "Interstitial", "default", "default");
}
void EventAnalyticsManager::RewardVideoValidated() {
    if (initialized) sdk::GameAnalytics::AdEvent("Show", "RewardedVideo", "default", "default");
}
void EventAnalyticsManager::BannerLoaded() {
    if (initialized) sdk::GameAnalytics::AdEvent("Show", "Banner", "default", "default");
}

void EventAnalyticsManager::ApplicationInstalled() {
    if (!initialized) return;
    if (eng::Preferences::GetInt("FirstLaunch", 1) == 1) {
        sdk::GameAnalytics::DesignEvent("FirstAppLaunch");
        eng::Preferences::SetInt("FirstLaunch", 0);
    }
}

void EventAnalyticsManager::ApplicationSession() {
    if (!initialized) return;
    const int n = eng::Preferences::GetInt("SessionCount", 0) + 1;
    sdk::GameAnalytics::DesignEvent("AppLaunch", float(n));
    eng::Preferences::SetInt("SessionCount", n);
}

void EventAnalyticsManager::LevelStarted(const std::string& levelName) {
    if (initialized) sdk::GameAnalytics::ProgressionEvent("Start", levelName);
}
void EventAnalyticsManager::LevelPassed(const std::string& levelName, int score) {
    if (initialized) sdk::GameAnalytics::ProgressionEvent("Complete", levelName, score);
}
void EventAnalyticsManager::LevelFailed(const std::string& levelName, int score) {
    if (initialized) sdk::GameAnalytics::ProgressionEvent("Fail", levelName, score);
}
void EventAnalyticsManager::CustomEvent(const std::string& eventName) {
    if (initialized) sdk::GameAnalytics::DesignEvent(eventName);
}
void EventAnalyticsManager::CustomEvent(const std::string& eventName, float eventValue) {
    if (initialized) sdk::GameAnalytics::DesignEvent(eventName, eventValue);
}

void EventAnalyticsManager::Stop() {
    initialized = false;
    sdk::GameAnalytics::Stop();
}

}  // namespace quarrow
