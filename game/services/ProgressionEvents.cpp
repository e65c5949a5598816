/*
 * Looks up the analytics record of the current level, or of level 1 without game logic, and
 * forwards start and completion to it. Initiate has to run first, or both reports are dropped.
 */
#include "game/services/ProgressionEvents.h"

#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/services/quarrow/AnalyticsManager.h"

void ProgressionEvents::Initiate() {
    GameLogic* logic = S::GameLogic();
    level = &AnalyticsManager::GetLevel(logic ? logic->LevelNumber() : 1);
}

void ProgressionEvents::StartLevel() {
    if (level) level->ProgressionStart();
}

void ProgressionEvents::CompleteLevel() {
    if (level) level->ProgressionComplete();
}
