/*
 * Pairs a room kind with its shell entries. Their order matters, because the spawner picks the
 * entry for the layout by position.
 */
#pragma once
#include <vector>

#include "engine/scene/Reflect.h"
#include "game/core/Enums.h"
#include "game/level/ItemCombination.h"

// The shells available for one room kind.
struct RoomSpawnInfo {
    RoomType roomType = RoomType::Bedroom;
    std::vector<ItemCombination> combinations;

    static void Reflect(eng::Fields<RoomSpawnInfo>& f) {
        f.Field("roomType", &RoomSpawnInfo::roomType).Field("combinations", &RoomSpawnInfo::combinations);
    }
};
