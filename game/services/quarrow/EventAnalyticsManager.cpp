/*
 * Translates the layer's reports into ad, design and progression events of the game-analytics SDK.
 * Two reports also depend on the preferences, which remember the first launch and the number of
 * sessions between runs.
 */
#include "game/services/quarrow/EventAnalyticsManager.h"

#include "engine/files/Preferences.h"
#include "engine/sdk/OfflineAnalytics.h"
#include "game/services/quarrow/QuarrowInternal.h"

namespace quarrow {

void EventAnalyticsManager::start() {
    sdk::GameAnalytics::Initialize(QuarrowInternal::Settings().GetConfigurationForCurrentPlatform().GameAnalyticsGameKey);
}

void EventAnalyticsManager::stop() { sdk::GameAnalytics::Stop(); }

void EventAnalyticsManager::send(const AnalyticsReport& r) {
    using K = AnalyticsReport::Kind;
    switch (r.kind) {
        case K::InterstitialShowed: sdk::GameAnalytics::AdEvent("Show", "Interstitial", "default", "default"); break;
        case K::RewardVideoValidated: sdk::GameAnalytics::AdEvent("Show", "RewardedVideo", "default", "default"); break;
        case K::BannerLoaded: sdk::GameAnalytics::AdEvent("Show", "Banner", "default", "default"); break;
        case K::ApplicationInstalled:
            // A missing entry reads as 1, so the first report sends the event and stores 0, and
            // later runs send nothing. Reports are dropped before send() while the back-end is not
            // initialised, so the mark stays until one gets through.
            if (eng::Preferences::GetInt("FirstLaunch", 1) == 1) {
                sdk::GameAnalytics::DesignEvent("FirstAppLaunch");
                eng::Preferences::SetInt("FirstLaunch", 0);
            }
            break;
        case K::ApplicationSession: {
            // The first session reads 0, sends 1 and stores 1; the next sends 2. Sessions whose
            // report was dropped are not counted.
            const int n = eng::Preferences::GetInt("SessionCount", 0) + 1;
            sdk::GameAnalytics::DesignEvent("AppLaunch", float(n));
            eng::Preferences::SetInt("SessionCount", n);
            break;
        }
        case K::LevelStarted: sdk::GameAnalytics::ProgressionEvent("Start", r.name); break;
        case K::LevelPassed: sdk::GameAnalytics::ProgressionEvent("Complete", r.name, r.score); break;
        case K::LevelFailed: sdk::GameAnalytics::ProgressionEvent("Fail", r.name, r.score); break;
        // The value is optional and is passed on as it is, so an event reported without one stays
        // distinct from one reported with 0.
        case K::CustomEvent: sdk::GameAnalytics::DesignEvent(r.name, r.value); break;
    }
}

}  // namespace quarrow
