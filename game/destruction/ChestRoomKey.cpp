#include "game/destruction/ChestRoomKey.h"

#include "engine/scene/Object.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"

void ChestRoomKey::OnStart() {
    // Without the level's logic the level number is unknown; the key then acts as a plain breakable.
    if (GameLogic* logic = S::GameLogic(); logic && logic->LevelNumber() % 2 != 0) {
        if (eng::Object* parent = object().Parent()) parent->SetActive(false);
        return;
    }
    Breakable::OnStart();
}

void ChestRoomKey::activateOutline() {}

void ChestRoomKey::DeactivateSelf() {
    if (GameLogic* logic = S::GameLogic()) logic->AddChestKey();
    object().SetParent(S::BreakableParent(), true);
    object().SetActive(false);
}
