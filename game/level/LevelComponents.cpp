#include "game/level/LevelComponents.h"

#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "game/level/FurniturePrefabs.h"
#include "game/level/ObjectSpawner.h"
#include "game/level/RoomPrefabs.h"
#include "game/level/SmallObjectPrefabs.h"

void RegisterLevelComponents() {
    eng::Types::Register<ObjectSpawner>();
    eng::DataAsset<RoomPrefabs>::RegisterLoader();
    eng::DataAsset<FurniturePrefabs>::RegisterLoader();
    eng::DataAsset<SmallObjectPrefabs>::RegisterLoader();
}
