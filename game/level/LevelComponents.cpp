/*
 * Makes the level's types known to the engine in one call. Components go into the type registry,
 * while the room, furniture and small-object lists each register a loader for the data asset that
 * wraps them.
 */
#include "game/level/LevelComponents.h"

#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "game/level/EndObjectActivator.h"
#include "game/level/EndSequenceCollider.h"
#include "game/level/EndSequencePart.h"
#include "game/level/FurniturePrefabs.h"
#include "game/level/HouseExitView.h"
#include "game/level/ObjectSpawner.h"
#include "game/level/RoomPrefabs.h"
#include "game/level/SmallObjectPrefabs.h"

void RegisterLevelComponents() {
    eng::Types::Register<ObjectSpawner>();
    eng::Types::Register<EndSequencePart>();
    eng::Types::Register<EndObjectActivator>();
    eng::Types::Register<EndSequenceCollider>();
    eng::Types::Register<HouseExitView>();
    eng::DataAsset<RoomPrefabs>::RegisterLoader();
    eng::DataAsset<FurniturePrefabs>::RegisterLoader();
    eng::DataAsset<SmallObjectPrefabs>::RegisterLoader();
}
