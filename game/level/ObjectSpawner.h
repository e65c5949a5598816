#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "game/core/Enums.h"
#include "game/level/FurniturePrefabs.h"
#include "game/level/RoomPrefabs.h"
#include "game/level/SmallObjectPrefabs.h"
#include "game/level/TutorialLevel.h"

// Builds the room of a level from authored templates: a shell, what is seen outside it and a
// furniture layout inside it. Called once per scene load; everything that then happens in the
// room is carried by the components of the instantiated templates.
class ObjectSpawner : public eng::Component {
    SH_COMPONENT(ObjectSpawner)
public:
    std::vector<TutorialLevel> tutorialLevels;  // by level number - 1
    eng::DataAsset<RoomPrefabs>* roomTierList = nullptr;
    eng::DataAsset<FurniturePrefabs>* furnitureTierList = nullptr;
    eng::DataAsset<SmallObjectPrefabs>* smallObjectPrefabs = nullptr;
    eng::Template* tutorialOutsidePrefab = nullptr;

    static void Reflect(eng::Fields<ObjectSpawner>& f);

    // A room of that kind with a random layout.
    void Begin(RoomType roomType, int tierIndex);
    // A room of that kind with a chosen layout (the debug menu's showcase rooms).
    void Begin(RoomType roomType, int tierIndex, int roomIndex);
    // The fixed room of the current level.
    void SpawnTutorial();

    // The layout index of the room built last.
    int ItemCombinationIndex() const { return itemCombinationIndex; }

private:
    void SpawnRoom(RoomType roomType, int tierIndex, bool randomize);
    // The last entry of that kind: later entries override earlier ones.
    const RoomSpawnInfo* findRoom(RoomType roomType) const;

    int itemCombinationIndex = 0;
};
