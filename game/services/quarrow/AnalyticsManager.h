#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "game/services/quarrow/Level.h"

// The public analytics manager of the service layer (QuarrowSDK::Analytics()): consent-gated
// start-up, the report operations, and the per-level records kept for the program run.
class AnalyticsManager : public eng::Component {
    SH_COMPONENT(AnalyticsManager)
public:
    static void Reflect(eng::Fields<AnalyticsManager>& f) {}

    // Starts the back-ends if the player has consented; otherwise nothing.
    void Initialize();
    void LevelStarted(const std::string& levelName);
    void LevelPassed(const std::string& levelName, int score);
    void LevelFailed(const std::string& levelName, int score);
    void CustomEvent(const std::string& eventName);
    void CustomEvent(const std::string& eventName, float eventValue);

    // The cached record of a level, made on first request.
    static quarrow::ILevel& GetLevel(int levelNumber);
    static quarrow::ILevel& GetLevel(const std::string& levelName);
    // Forgets the records (tests only).
    static void ResetLevels() { _analyticsLevels.clear(); }

private:
    static inline std::vector<std::unique_ptr<quarrow::Level>> _analyticsLevels;
};
