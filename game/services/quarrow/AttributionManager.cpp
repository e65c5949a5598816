/*
 * Translates the layer's reports into events of the attribution SDK. The base class calls start()
 * from Initialize() and lets reports through to send() while the back-end is initialised, so the
 * SDK has its key and application id before the first event.
 */
#include "game/services/quarrow/AttributionManager.h"

#include "engine/sdk/OfflineAnalytics.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "game/services/quarrow/QuarrowLog.h"

namespace quarrow {

void AttributionManager::start() {
    const GameConfiguration& c = QuarrowInternal::Settings().GetConfigurationForCurrentPlatform();
    const std::string& custom = QuarrowInternal::Constants().AttributionCustomKey;
    // A custom key from the constants takes precedence over the platform configuration's key; the
    // application id comes from the configuration in either case.
    _attributionKey = custom.empty() ? c.AttributionApiKey : custom;
    _appId = c.AttributionAppId;
    sdk::Attribution::Init(_attributionKey, _appId);
    sdk::Attribution::Start();
}

void AttributionManager::stop() { sdk::Attribution::Stop(); }

void AttributionManager::send(const AnalyticsReport& r) {
    using K = AnalyticsReport::Kind;
    switch (r.kind) {
        case K::InterstitialShowed: sdk::Attribution::SendEvent("af_ads_watched", {{"af_placement", "INTERSTITIAL"}}); break;
        case K::RewardVideoValidated: sdk::Attribution::SendEvent("af_ads_watched", {{"af_placement", "REWARD_VIDEO"}}); break;
        case K::BannerLoaded: sdk::Attribution::SendEvent("af_ads_watched", {{"af_placement", "BANNER"}}); break;
        // Sent on every run: the attribution service itself tells installs from re-opens.
        case K::ApplicationInstalled: sdk::Attribution::SendEvent("af_app_install", {{"af_install", ""}}); break;
        case K::ApplicationSession: sdk::Attribution::SendEvent("af_app_session", {{"af_session", ""}}); break;
        // Level and custom events end here without reaching the SDK: LevelPassed, for example,
        // only logs "[Attribution] LevelPassed is not supported by this analytics manager".
        default:
            Log(std::string("[Attribution] ") + ReportName(r.kind) + " is not supported by this analytics manager",
                LogLevel::VERBOSE);
    }
}

}  // namespace quarrow
