/*
 * Guards the start and stop of a back-end around its derived hooks and turns report kinds into the
 * names used in log lines.
 */
#include "game/services/quarrow/AnalyticsBackend.h"

namespace quarrow {

const char* ReportName(AnalyticsReport::Kind kind) {
    using K = AnalyticsReport::Kind;
    switch (kind) {
        case K::InterstitialShowed: return "InterstitialShowed";
        case K::RewardVideoValidated: return "RewardVideoValidated";
        case K::BannerLoaded: return "BannerLoaded";
        case K::ApplicationInstalled: return "ApplicationInstalled";
        case K::ApplicationSession: return "ApplicationSession";
        case K::LevelStarted: return "LevelStarted";
        case K::LevelPassed: return "LevelPassed";
        case K::LevelFailed: return "LevelFailed";
        case K::CustomEvent: return "CustomEvent";
    }
    return "?";
}

void AnalyticsBackend::Initialize() {
    // A back-end already marked initialised is not started again; after Stop() a further call runs
    // start() afresh.
    if (initialized) return;
    start();
    initialized = true;
}

void AnalyticsBackend::Stop() {
    // The flag drops first, so a report made while stop() runs is discarded.
    initialized = false;
    stop();
}

}  // namespace quarrow
