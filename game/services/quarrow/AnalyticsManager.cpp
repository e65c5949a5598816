/*
 * Passes the game's reports on to the layer's internal analytics and hands out per-level records,
 * which are kept in one static list shared by the whole program.
 */
#include "game/services/quarrow/AnalyticsManager.h"

#include "game/services/quarrow/QuarrowInternal.h"
#include "game/services/quarrow/internal/CrossPromoManager.h"
#include "game/services/quarrow/internal/AnalyticsManager.h"

void AnalyticsManager::Initialize() {
    // Without consent this returns silently and starts nothing, so the caller need not check
    // first.
    if (!QuarrowInternal::CrossPromo().GetGdprValue()) return;
    QuarrowInternal::Analytics().Initialize();
}

void AnalyticsManager::LevelStarted(const std::string& n) { QuarrowInternal::Analytics().LevelStarted(n); }
void AnalyticsManager::LevelPassed(const std::string& n, int s) { QuarrowInternal::Analytics().LevelPassed(n, s); }
void AnalyticsManager::LevelFailed(const std::string& n, int s) { QuarrowInternal::Analytics().LevelFailed(n, s); }
void AnalyticsManager::CustomEvent(const std::string& n) { QuarrowInternal::Analytics().CustomEvent(n); }
void AnalyticsManager::CustomEvent(const std::string& n, float v) { QuarrowInternal::Analytics().CustomEvent(n, v); }

quarrow::ILevel& AnalyticsManager::GetLevel(int levelNumber) { return GetLevel(std::to_string(levelNumber)); }

quarrow::ILevel& AnalyticsManager::GetLevel(const std::string& levelName) {
    // Records are matched by name, and numbers become names first, so GetLevel(7) and
    // GetLevel("7") return the same record. Holding them by unique_ptr keeps returned references
    // valid while the vector grows; ResetLevels() ends them.
    for (auto& l : _analyticsLevels)
        if (l->LevelNumber() == levelName) return *l;
    _analyticsLevels.push_back(std::make_unique<quarrow::Level>(levelName, &QuarrowInternal::Analytics()));
    return *_analyticsLevels.back();
}
