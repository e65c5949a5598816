/*
 * Spreads each analytics report over a list of back-ends and controls when they start and stop.
 * The constructor puts in the first back-end without initialising it; Initialize adds the second,
 * starts both and then activates the social SDK. The two flags only ever go from false to true, so
 * a run has at most one start and one stop.
 */
#include "game/services/quarrow/internal/AnalyticsManager.h"

#include "engine/sdk/OfflineAnalytics.h"
#include "game/services/quarrow/AttributionManager.h"
#include "game/services/quarrow/EventAnalyticsManager.h"
#include "game/services/quarrow/QuarrowLog.h"

namespace quarrow::internal {

AnalyticsManager::AnalyticsManager() {
    owned.push_back(std::make_unique<EventAnalyticsManager>());
    // The list holds plain pointers into objects that the other vector owns. They stay valid when
    // that vector grows, since only the unique_ptrs move, not the back-ends.
    _analyticsManagers.push_back(owned.back().get());
}

AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::Initialize() {
    // Once per run: a second acceptance adds no second attribution back-end and reports no second install.
    if (started || stopped) return;
    // Set before any back-end is called, so a nested Initialize would return at the check above.
    started = true;
    owned.push_back(std::make_unique<AttributionManager>());
    _analyticsManagers.push_back(owned.back().get());
    for (IAnalyticsManager* m : _analyticsManagers) m->Initialize();
    // Separate passes: the whole list is initialised before the first install report, and the
    // installs are reported before the first session.
    for (IAnalyticsManager* m : _analyticsManagers) m->ApplicationInstalled();
    for (IAnalyticsManager* m : _analyticsManagers) m->ApplicationSession();
    if (sdk::Social::IsInitialized()) {
        sdk::Social::ActivateApp();
    } else {
        sdk::Social::Init();
        // Read again right after Init; a failure costs a warning and leaves the back-ends running.
        if (sdk::Social::IsInitialized()) sdk::Social::ActivateApp();
        else Log("Failed to Initialize the social SDK", LogLevel::WARNING);
    }
}

void AnalyticsManager::Stop() {
    if (stopped) return;
    // Also takes effect before any start: a later Initialize then returns at once, and the
    // attribution back-end is never added.
    stopped = true;
    for (IAnalyticsManager* m : _analyticsManagers) m->Stop();
    Log("analytics stopped for this run (consent withdrawn)");
}

void AnalyticsManager::InterstitialShowed() {
    for (IAnalyticsManager* m : _analyticsManagers) m->InterstitialShowed();
}
void AnalyticsManager::RewardVideoValidated() {
    for (IAnalyticsManager* m : _analyticsManagers) m->RewardVideoValidated();
}
void AnalyticsManager::BannerLoaded() {
    for (IAnalyticsManager* m : _analyticsManagers) m->BannerLoaded();
}
void AnalyticsManager::LevelStarted(const std::string& n) {
    for (IAnalyticsManager* m : _analyticsManagers) m->LevelStarted(n);
}
void AnalyticsManager::LevelPassed(const std::string& n, int s) {
    for (IAnalyticsManager* m : _analyticsManagers) m->LevelPassed(n, s);
}
void AnalyticsManager::LevelFailed(const std::string& n, int s) {
    for (IAnalyticsManager* m : _analyticsManagers) m->LevelFailed(n, s);
}
void AnalyticsManager::CustomEvent(const std::string& n) {
    for (IAnalyticsManager* m : _analyticsManagers) m->CustomEvent(n);
}
void AnalyticsManager::CustomEvent(const std::string& n, float v) {
    for (IAnalyticsManager* m : _analyticsManagers) m->CustomEvent(n, v);
}

}  // namespace quarrow::internal
