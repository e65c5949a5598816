// A room built the way a level builds it (a shell and a layout, instantiated before the first
// frame) whose pieces rest on each other under gravity: a table on the floor, a shelf on the
// table, small objects on the shelf. The settling contacts of the first physics step must not
// reach a piece before its set-up, so every piece announces its authored hit points as its worth.
#include <gtest/gtest.h>

#include <map>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/GameLogic.h"
#include "game/destruction/Breakable.h"
#include "game/level/ObjectSpawner.h"
#include "tests/game/play/PlayFixture.h"

namespace {
using nlohmann::json;

// A dynamic breakable box of the given size whose bottom rests at height `bottom`.
json restingPiece(const std::string& name, float hitpoints, float mass, glm::vec3 size, float x, float bottom) {
    return {{"name", name},
            {"layer", 9},
            {"position", {x, bottom + size.y / 2, 0}},
            {"components",
             {{{"type", "MeshRenderer"}},
              {{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}},
              {{"type", "RigidBody"}, {"mass", mass}},
              {{"type", "Breakable"}, {"hitpoints", hitpoints}}}}};
}

json group(const std::string& name, const std::string& kind, json members) {
    return {{"name", name},
            {"components", {{{"type", "BreakableParent"}, {"breakableType", kind}}}},
            {"children", std::move(members)}};
}

class RestingRoomTest : public PlayFixture {
protected:
    // Authored hit points by object name: whole numbers, as the content authors them.
    std::map<std::string, float> authored = {{"Table", 40}, {"Shelf", 12}, {"Cup", 1}, {"Vase", 2},
                                             {"Book", 3},   {"Box", 6}};

    void SetUp() override {
        BuildRegistry();
        // The shell: a floor. The layout: the table, the shelf on it, four small objects on the shelf.
        ItemCombination shell;
        shell.prefab = MakeTemplate(
            "rooms/floor_shell",
            {{"name", "FloorShell"},
             {"children",
              {{{"name", "Floor"},
                {"position", {0, -0.5, 0}},
                {"components", {{{"type", "BoxCollider"}, {"size", {10, 1, 10}}}}}}}}});
        json small = json::array();
        const char* names[] = {"Cup", "Vase", "Book", "Box"};
        for (int i = 0; i < 4; ++i)
            small.push_back(group(std::string(names[i]) + "Group", "SmallObject",
                                  {restingPiece(names[i], authored[names[i]], 0.5f, {0.1f, 0.1f, 0.1f}, -0.3f + 0.2f * i,
                                                1.2f)}));
        json layout = {{"name", "Layout"},
                       {"children",
                        json::array({group("TableGroup", "Furniture",
                                           {restingPiece("Table", authored["Table"], 20.0f, {1.2f, 0.8f, 0.8f}, 0, 0)}),
                                     group("ShelfGroup", "Furniture",
                                           {restingPiece("Shelf", authored["Shelf"], 4.0f, {1.0f, 0.4f, 0.3f}, 0, 0.8f)})})}};
        for (auto& s : small) layout["children"].push_back(s);
        shell.itemCombinations.push_back(MakeTemplate("rooms/resting_layout", layout));

        RoomSpawnInfo kitchen;
        kitchen.roomType = RoomType::Kitchen;
        kitchen.combinations = {shell};
        auto asset = std::make_unique<eng::DataAsset<RoomPrefabs>>();
        asset->value.rooms = {kitchen};
        spawner = scene.Create("Spawner")->Add<ObjectSpawner>();
        spawner->roomTierList = eng::Assets::Add("data/resting_rooms", std::move(asset));
    }

    std::vector<Breakable*> pieces() const {
        std::vector<Breakable*> out;
        scene.FindAll(out, true);
        return out;
    }

    ObjectSpawner* spawner = nullptr;
};

TEST_F(RestingRoomTest, PiecesRestingOnEachOtherAnnounceTheirAuthoredWorthAndNoneBreaks) {
    const float progressBefore = logic->TotalProgress();
    trace.Clear();
    // As at a level start: the room is built between frames, then the frames run.
    spawner->Begin(RoomType::Kitchen, 0);
    Run(1);
    std::vector<Breakable*> all = pieces();
    ASSERT_EQ(all.size(), authored.size());
    float sum = 0;
    for (Breakable* b : all) {
        SCOPED_TRACE(b->object().name);
        EXPECT_EQ(b->maxThreshold, authored.at(b->object().name)) << "announced worth";
        sum += authored.at(b->object().name);
    }
    EXPECT_EQ(logic->TotalProgress() - progressBefore, sum);
    // The pieces did touch in that first step: the fixture rests for real.
    EXPECT_FALSE(trace.Named("hit").empty()) << "no settling contact: the fixture shows nothing";

    Run(59);
    for (Breakable* b : all) {
        SCOPED_TRACE(b->object().name);
        EXPECT_FALSE(b->crumbled);
        EXPECT_EQ(b->maxThreshold, authored.at(b->object().name));
    }
    EXPECT_TRUE(trace.Named("break").empty());
}

}  // namespace
