/*
 * Adds a furniture kind to the template list inherited from SpawnInfo, so one reflected record
 * carries both the kind and its templates.
 */
#pragma once
#include "engine/scene/Reflect.h"
#include "game/core/Enums.h"
#include "game/level/SpawnInfo.h"

// The furniture templates of one furniture kind.
struct FurnitureSpawnInfo : SpawnInfo {
    FurnitureType furnitureType = FurnitureType::Bed;

    static void Reflect(eng::Fields<FurnitureSpawnInfo>& f) {
        f.Base<SpawnInfo>().Field("furnitureType", &FurnitureSpawnInfo::furnitureType);
    }
};
