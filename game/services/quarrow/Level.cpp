/*
 * Turns a level number into a fixed-width analytics name and reports the level's start, outcome
 * and duration under it. The start stamps the unscaled clock, and both outcomes end in the time
 * report, which measures from that stamp, so the start has to come first.
 */
#include "game/services/quarrow/Level.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Time.h"
#include "game/services/quarrow/internal/AnalyticsManager.h"

namespace quarrow {

Level::Level(std::string levelNumber, internal::AnalyticsManager* analyticsManager)
    : _analyticsManager(analyticsManager), _levelNumber(std::move(levelNumber)) {
    const bool digits = !_levelNumber.empty() && std::all_of(_levelNumber.begin(), _levelNumber.end(),
                                                             [](unsigned char c) { return std::isdigit(c); });
    std::string t = _levelNumber;
    // Only all-digit names shorter than four are padded: "7" gives "Level_0007", while "12345",
    // "Bonus" and an empty string go in unchanged.
    if (digits && t.size() < 4) t.insert(0, 4 - t.size(), '0');
    _formattedLevelNumber = "Level_" + t;
}

ILevel& Level::ProgressionStart() {
    _levelStartedDate = eng::Time::unscaledTime;
    _analyticsManager->LevelStarted(_formattedLevelNumber);
    return *this;
}

ILevel& Level::ProgressionComplete() {
    _analyticsManager->LevelPassed(_formattedLevelNumber, 0);
    return PostTime();
}

ILevel& Level::ProgressionFailed() {
    _analyticsManager->LevelFailed(_formattedLevelNumber, 0);
    return PostTime();
}

ILevel& Level::PostTime() {
    _analyticsManager->CustomEvent("Time:" + _formattedLevelNumber, float(eng::Time::unscaledTime - _levelStartedDate));
    return *this;
}

}  // namespace quarrow
