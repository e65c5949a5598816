#include "game/services/quarrow/AttributionManager.h"

#include "engine/sdk/OfflineAnalytics.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "game/services/quarrow/QuarrowLog.h"

namespace quarrow {

void AttributionManager::Initialize() {
    const GameConfiguration& c = QuarrowInternal::Settings().GetConfigurationForCurrentPlatform();
    const std::string& custom = QuarrowInternal::Constants().AttributionCustomKey;
    _attributionKey = custom.empty() ? c.AttributionApiKey : custom;
    _appId = c.AttributionAppId;
    sdk::Attribution::Init(_attributionKey, _appId);
    sdk::Attribution::Start();
    initialized = true;
}

void AttributionManager::InterstitialShowed() {
    if (initialized) sdk::Attribution::SendEvent("af_ads_watched", {{"af_placement", "INTERSTITIAL"}});
}
void AttributionManager::RewardVideoValidated() {
    if (initialized) sdk::Attribution::SendEvent("af_ads_watched", {{"af_placement", "REWARD_VIDEO"}});
}
void AttributionManager::BannerLoaded() {
    if (initialized) sdk::Attribution::SendEvent("af_ads_watched", {{"af_placement", "BANNER"}});
}
// Sent on every run: the attribution service itself tells installs from re-opens.
void AttributionManager::ApplicationInstalled() {
    if (initialized) sdk::Attribution::SendEvent("af_app_install", {{"af_install", ""}});
}
void AttributionManager::ApplicationSession() {
    if (initialized) sdk::Attribution::SendEvent("af_app_session", {{"af_session", ""}});
}

void AttributionManager::notSupported(const char* what) {
    Log(std::string("[Attribution] ") + what + " is not supported by this analytics manager", LogLevel::VERBOSE);
}
void AttributionManager::LevelStarted(const std::string&) { notSupported("LevelStarted"); }
void AttributionManager::LevelPassed(const std::string&, int) { notSupported("LevelPassed"); }
void AttributionManager::LevelFailed(const std::string&, int) { notSupported("LevelFailed"); }
void AttributionManager::CustomEvent(const std::string&) { notSupported("CustomEvent"); }
void AttributionManager::CustomEvent(const std::string&, float) { notSupported("CustomEvent"); }

void AttributionManager::Stop() {
    initialized = false;
    sdk::Attribution::Stop();
}

}  // namespace quarrow
