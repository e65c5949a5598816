#pragma once
#include <vector>

#include "engine/scene/Reflect.h"
#include "game/level/FurnitureSpawnInfo.h"

// Furniture templates by kind (a data asset). Kept for the room authors; the room builder reads the layouts instead.
struct FurniturePrefabs {
    std::vector<FurnitureSpawnInfo> tiers;

    static void Reflect(eng::Fields<FurniturePrefabs>& f) { f.Field("tiers", &FurniturePrefabs::tiers); }
};
