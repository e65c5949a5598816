#pragma once
#include "engine/scene/Reflect.h"
#include "game/core/Enums.h"
#include "game/level/SpawnInfo.h"

// The small-object templates of one item kind.
struct ObjectSpawnInfo : SpawnInfo {
    ItemType itemType = ItemType::Banana;

    static void Reflect(eng::Fields<ObjectSpawnInfo>& f) {
        f.Base<SpawnInfo>().Field("itemType", &ObjectSpawnInfo::itemType);
    }
};
