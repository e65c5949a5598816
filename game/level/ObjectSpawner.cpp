/*
 * Builds a level's room from authored templates, along two paths. Both Begin overloads lead to
 * SpawnRoom, which looks up the room kind, draws a shell and puts a layout under it; SpawnTutorial
 * takes a fixed pair picked by the level number. The layout index lives in the component, so a
 * chosen one has to be stored before SpawnRoom runs. Gaps in the data end in a warning or a
 * missing piece, and a finished build traces a room_built event.
 */
#include "game/level/ObjectSpawner.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"

namespace {
// Outside templates sit just below the shell, so the shell's floor covers their seam.
const glm::vec3 kOutsidePosition{0.0f, -1.0f, 0.0f};
// glm's constructor takes w first, so this is the identity rotation.
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

// A missing template is traced as JSON null, so the event keeps the same fields for every room.
nlohmann::json templateName(const eng::Template* t) { return t ? nlohmann::json(t->name) : nlohmann::json(nullptr); }
}  // namespace

void ObjectSpawner::Reflect(eng::Fields<ObjectSpawner>& f) {
    f.Field("tutorialLevels", &ObjectSpawner::tutorialLevels)
        .Field("roomTierList", &ObjectSpawner::roomTierList)
        .Field("furnitureTierList", &ObjectSpawner::furnitureTierList)
        .Field("smallObjectPrefabs", &ObjectSpawner::smallObjectPrefabs)
        .Field("tutorialOutsidePrefab", &ObjectSpawner::tutorialOutsidePrefab);
}

void ObjectSpawner::Begin(RoomType roomType, int tierIndex) { SpawnRoom(roomType, tierIndex, true); }

void ObjectSpawner::Begin(RoomType roomType, int tierIndex, int roomIndex) {
    itemCombinationIndex = roomIndex;
    SpawnRoom(roomType, tierIndex, false);
}

const RoomSpawnInfo* ObjectSpawner::findRoom(RoomType roomType) const {
    if (!roomTierList) return nullptr;
    const RoomSpawnInfo* found = nullptr;
    // Leaving the loop at the first match would return the entry that a later one is meant to
    // override.
    for (const RoomSpawnInfo& info : roomTierList->value.rooms)
        if (info.roomType == roomType) found = &info;
    return found;
}

void ObjectSpawner::SpawnRoom(RoomType roomType, int tierIndex, bool randomize) {
    // Authored data is trusted to cover every requested kind; a gap leaves the room empty rather
    // than reading past the lists (the debug menu can ask for anything).
    const RoomSpawnInfo* room = findRoom(roomType);
    if (!room || room->combinations.empty()) {
        eng::Log::Warn(std::string("ObjectSpawner: no shell for room kind ") + eng::EnumName(roomType));
        return;
    }
    const std::vector<ItemCombination>& shells = room->combinations;

    // The shell and the layout are drawn independently: the shell from any entry, the layout
    // always from the entry at tierIndex.
    const int shellIndex = eng::Random::Range(0, int(shells.size()));
    // The draw is used as an index directly, so with three shells it has to be 0, 1 or 2. The
    // early return above has ruled out an empty list.
    const ItemCombination& shell = shells[size_t(shellIndex)];
    eng::Object* shellObject = shell.prefab ? scene().Instantiate(*shell.prefab, glm::vec3(0.0f), kNoRotation) : nullptr;
    if (shell.outsidePrefab) scene().Instantiate(*shell.outsidePrefab, kOutsidePosition, kNoRotation);

    // A tierIndex outside the list, say 4 with three entries, still gives a shell and its outside,
    // but no layout.
    const bool tierExists = tierIndex >= 0 && size_t(tierIndex) < shells.size();
    const ItemCombination* tier = tierExists ? &shells[size_t(tierIndex)] : nullptr;
    // Drawn from this tier's own layouts, as entries may hold different numbers of them.
    if (randomize && tier) itemCombinationIndex = eng::Random::Range(0, int(tier->itemCombinations.size()));

    eng::Template* layout = nullptr;
    // The index is not clamped: a chosen 5 with three layouts leaves the shell unfurnished, and
    // the event then carries a null layout with index 5.
    if (tier && itemCombinationIndex >= 0 && size_t(itemCombinationIndex) < tier->itemCombinations.size())
        layout = tier->itemCombinations[size_t(itemCombinationIndex)];
    if (layout) {
        eng::Object* layoutObject = scene().Instantiate(*layout, shellObject);
        // Zeroed relative to its parent, so the layout's origin falls on the shell's.
        layoutObject->SetLocalPose(glm::vec3(0.0f), kNoRotation);
    }

    eng::Trace::Event("room_built", {{"kind", eng::EnumName(roomType)},
                                     {"shell", templateName(shell.prefab)},
                                     {"layout", templateName(layout)},
                                     {"shell_index", shellIndex},
                                     {"layout_index", itemCombinationIndex}});
}

void ObjectSpawner::SpawnTutorial() {
    if (tutorialOutsidePrefab) scene().Instantiate(*tutorialOutsidePrefab, kOutsidePosition, kNoRotation);

    GameLogic* logic = S::GameLogic();
    // Level numbers count from 1 and the list from 0; without game logic the first tutorial room
    // is used.
    const int64_t index = logic ? logic->LevelNumber() - 1 : 0;
    // With three tutorial rooms, level 3 gives index 2 and passes, while level 4 gives index 3 and
    // stops here with only the outside built.
    if (index < 0 || uint64_t(index) >= tutorialLevels.size()) {
        eng::Log::Warn("ObjectSpawner: no tutorial room for level number " + std::to_string(index + 1));
        return;
    }
    const TutorialLevel& level = tutorialLevels[size_t(index)];
    if (level.room) scene().Instantiate(*level.room, glm::vec3(0.0f), kNoRotation);
    // The tutorial layout is a root of its own at the origin, not a child of the room.
    if (level.itemCombination) scene().Instantiate(*level.itemCombination, glm::vec3(0.0f), kNoRotation);

    eng::Trace::Event("room_built", {{"kind", "Tutorial"},
                                     {"shell", templateName(level.room)},
                                     {"layout", templateName(level.itemCombination)},
                                     {"shell_index", index},
                                     {"layout_index", index}});
}
