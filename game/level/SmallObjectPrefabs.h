#pragma once
#include <vector>

#include "engine/scene/Reflect.h"
#include "game/level/ObjectSpawnInfo.h"

// Small-object templates by kind (a data asset). Kept for the room authors; the room builder reads the layouts instead.
struct SmallObjectPrefabs {
    std::vector<ObjectSpawnInfo> tiers;

    static void Reflect(eng::Fields<SmallObjectPrefabs>& f) { f.Field("tiers", &SmallObjectPrefabs::tiers); }
};
