#pragma once
#include <vector>

#include "engine/scene/Reflect.h"
#include "game/level/RoomSpawnInfo.h"

// The rooms by kind (a data asset, "data/rooms").
struct RoomPrefabs {
    std::vector<RoomSpawnInfo> rooms;

    static void Reflect(eng::Fields<RoomPrefabs>& f) { f.Field("rooms", &RoomPrefabs::rooms); }
};
