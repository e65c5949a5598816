/*
 * Registers its object in S before hiding it, and on destruction clears only its own registration.
 */
#include "game/level/EndObjectActivator.h"

#include "engine/scene/Object.h"
#include "game/core/S.h"

void EndObjectActivator::OnStart() {
    S::SetLevelEndActivatable(&object());
    object().SetActive(false);
}

void EndObjectActivator::OnDestroy() {
    if (S::LevelEndActivatable() == &object()) S::SetLevelEndActivatable(nullptr);
}
