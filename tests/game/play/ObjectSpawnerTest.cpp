// Building rooms from shells and layouts, and the fixed tutorial rooms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/GameLogic.h"
#include "game/level/ObjectSpawner.h"
#include "tests/game/play/PlayFixture.h"

namespace {

// Builds room lists in memory and finds the results by name among the scene's roots. Shells,
// layouts and outsides are bare named nodes, so a name is enough to tell which prefab was chosen
// and where it was attached.
class ObjectSpawnerTest : public PlayFixture {
protected:
    // A template that is only a named node, placed off the origin so that re-posing shows.
    eng::Template* node(const std::string& name) {
        // The template is registered as "rooms/K0" while its node is called plain "K0". The root
        // lookups use the node name; the room_built event reports the template name.
        return MakeTemplate("rooms/" + name, {{"name", name}, {"position", {0.5, 0.25, -2.0}}, {"rotation", {{"euler", {0, 30, 0}}}}});
    }
    // An empty string in `layouts` becomes a null entry, which stands for a shell without a
    // layout. With `outside` false the outside prefab is left unset.
    ItemCombination shell(const std::string& name, std::vector<std::string> layouts, bool outside = true) {
        ItemCombination c;
        c.prefab = node(name);
        if (outside) c.outsidePrefab = node(name + "_outside");
        for (const std::string& l : layouts) c.itemCombinations.push_back(l.empty() ? nullptr : node(l));
        return c;
    }
    ObjectSpawner* spawner(std::vector<RoomSpawnInfo> rooms) {
        auto asset = std::make_unique<eng::DataAsset<RoomPrefabs>>();
        asset->value.rooms = std::move(rooms);
        // The asset store takes ownership of the list, and the spawner only keeps the pointer that
        // Add returns.
        auto* a = eng::Assets::Add("data/test_rooms", std::move(asset));
        ObjectSpawner* sp = scene.Create("Spawner")->Add<ObjectSpawner>();
        sp->roomTierList = a;
        return sp;
    }
    // The three kitchen shells used by most cases; the layouts of the first are L0..L4.
    std::vector<RoomSpawnInfo> kitchens() {
        // The counts matter to the tests: three shells, and five layouts in the first. The layouts
        // of the other shells have different names, so taking one from the drawn shell's own list
        // would be noticed.
        RoomSpawnInfo k;
        k.roomType = RoomType::Kitchen;
        k.combinations = {shell("K0", {"L0", "L1", "L2", "L3", "L4"}), shell("K1", {"M0", "M1"}), shell("K2", {"N0"}, false)};
        RoomSpawnInfo b;
        b.roomType = RoomType::Bedroom;
        b.combinations = {shell("B0", {"BL0"})};
        return {k, b};
    }
    // Gives the first root of that name or null. It does not see children, which is how the tests
    // tell a free-standing object from an attached one.
    eng::Object* root(const std::string& name) const {
        for (eng::Object* o : scene.Roots())
            if (o->name == name) return o;
        return nullptr;
    }
    int countRootsNamed(const std::string& name) const {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of matches.
        for (eng::Object* o : scene.Roots()) n += o->name == name;
        return n;
    }
};

// Replays the random draws by hand for each seed and expects the spawner to arrive at the same
// shell and layout. This holds only if it makes the same two draws, with the same bounds, in the
// same order.
TEST_F(ObjectSpawnerTest, ShellThenLayoutAreDrawnInThatOrderAndTheLayoutComesFromTheTierEntry) {
    const char* shells[] = {"K0", "K1", "K2"};
    const char* layouts[] = {"L0", "L1", "L2", "L3", "L4"};
    ObjectSpawner* sp = spawner(kitchens());
    // Records whether at least one seed gives a different result when the draws are swapped.
    // Without such a seed the test would pass for either order.
    bool orderMatters = false;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // Walks a copy, since destroying objects may change the list of roots. The spawner is
        // spared because it is reused for all seeds.
        for (eng::Object* o : std::vector<eng::Object*>(scene.Roots()))
            if (o->name != "Spawner") scene.Destroy(o);
        Run(1);
        // The draws the room builder must make, made directly.
        eng::Random::Seed(seed);
        // The upper bound is exclusive: the result is 0, 1 or 2 and indexes `shells` directly.
        const int a = eng::Random::Range(0, 3);
        const int l = eng::Random::Range(0, 5);
        eng::Random::Seed(seed);
        const int swappedL = eng::Random::Range(0, 5);
        const int swappedA = eng::Random::Range(0, 3);
        orderMatters = orderMatters || swappedA != a || swappedL != l;

        // Seeded again because the trial draws above have moved the generator on.
        eng::Random::Seed(seed);
        trace.Clear();
        sp->Begin(RoomType::Kitchen, 0);
        eng::Object* built = root(shells[a]);
        ASSERT_NE(built, nullptr) << "seed " << seed << ": shell " << shells[a];
        // The template's own pose is (0.5, 0.25, -2) with a 30 degree turn, so this fails if the
        // spawner leaves the authored pose in place.
        EXPECT_EQ(built->Position(), glm::vec3(0.0f)) << "the shell stands at the origin";
        EXPECT_EQ(built->Rotation(), glm::quat(1, 0, 0, 0));
        ASSERT_EQ(built->Children().size(), 1u) << "seed " << seed;
        eng::Object* layout = built->Children()[0];
        EXPECT_EQ(layout->name, layouts[l]) << "seed " << seed << ": always a layout of the first entry";
        EXPECT_EQ(layout->LocalPosition(), glm::vec3(0.0f));
        EXPECT_EQ(layout->LocalRotation(), glm::quat(1, 0, 0, 0));
        EXPECT_EQ(sp->ItemCombinationIndex(), l);
        // Shell index 2 is K2, which kitchens() builds without an outside.
        const bool hasOutside = a != 2;
        eng::Object* outside = root(std::string(shells[a]) + "_outside");
        EXPECT_EQ(outside != nullptr, hasOutside) << "the third shell has no outside";
        if (outside) {
            // The outside is a root of its own, one unit below the shell, and the authored height
            // of 0.25 must not be added to that.
            EXPECT_EQ(outside->Position(), glm::vec3(0.0f, -1.0f, 0.0f));
        }
        auto built_ev = trace.Named("room_built");
        ASSERT_EQ(built_ev.size(), 1u);
        EXPECT_EQ(built_ev[0]["kind"], "Kitchen");
        EXPECT_EQ(built_ev[0]["shell"], std::string("rooms/") + shells[a]);
        EXPECT_EQ(built_ev[0]["layout"], std::string("rooms/") + layouts[l]);
    }
    EXPECT_TRUE(orderMatters) << "the seeds chosen must tell the two orders apart";
}

// Passing a layout index as the third argument skips the layout draw. Index 3 gives L3 even when
// the drawn shell is K1 with two layouts or K2 with one, because the index refers to the first
// combination's list.
TEST_F(ObjectSpawnerTest, ChosenLayoutIsPlacedInAnyShellWithOnlyTheShellDrawn) {
    ObjectSpawner* sp = spawner(kitchens());
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        for (eng::Object* o : std::vector<eng::Object*>(scene.Roots()))
            if (o->name != "Spawner") scene.Destroy(o);
        Run(1);
        eng::Random::Seed(seed);
        const int a = eng::Random::Range(0, 3);
        // The raw number that follows exactly one draw. If Begin drew twice or not at all, the
        // generator would stand elsewhere and the comparison after it would fail.
        const uint64_t next = eng::Random::Generator()();
        eng::Random::Seed(seed);
        sp->Begin(RoomType::Kitchen, 0, 3);
        EXPECT_EQ(eng::Random::Generator()(), next) << "one draw only: the shell";
        const char* shells[] = {"K0", "K1", "K2"};
        eng::Object* built = root(shells[a]);
        ASSERT_NE(built, nullptr);
        ASSERT_EQ(built->Children().size(), 1u);
        EXPECT_EQ(built->Children()[0]->name, "L3");
        EXPECT_EQ(sp->ItemCombinationIndex(), 3);
    }
}

// Two entries for the kitchen are not merged: the later one replaces the earlier. It has a single
// shell and a single layout, so the outcome does not depend on the seed.
TEST_F(ObjectSpawnerTest, LaterEntryOfTheSameKindWins) {
    auto rooms = kitchens();
    RoomSpawnInfo later;
    later.roomType = RoomType::Kitchen;
    later.combinations = {shell("Late", {"LateLayout"})};
    rooms.push_back(later);
    spawner(rooms)->Begin(RoomType::Kitchen, 0);
    EXPECT_NE(root("Late"), nullptr);
    EXPECT_EQ(root("K0"), nullptr);
    EXPECT_EQ(root("K1"), nullptr);
    EXPECT_EQ(root("K2"), nullptr);
}

TEST_F(ObjectSpawnerTest, EmptyLayoutEntryLeavesTheShellBare) {
    RoomSpawnInfo boss;
    boss.roomType = RoomType::BossRoom;
    boss.combinations = {shell("Boss", {"", "BossLayout"})};
    ObjectSpawner* sp = spawner({boss});
    // Asks for layout 0, the null entry, by index; a random draw could also have picked
    // BossLayout.
    sp->Begin(RoomType::BossRoom, 0, 0);
    ASSERT_NE(root("Boss"), nullptr);
    EXPECT_TRUE(root("Boss")->Children().empty());
    // The event still carries the layout field, as a JSON null.
    EXPECT_EQ(trace.Named("room_built").at(0)["layout"], nullptr);
}

// Tutorial rooms are picked by the saved level and not drawn. Unlike in Begin, the layout is not
// attached to the room, so both must be found among the roots.
TEST_F(ObjectSpawnerTest, TutorialLayoutStandsOnItsOwnAndTheLevelNumberPicksTheRoom) {
    // Needed for GameLogic, whose save data supplies the level number.
    BuildRegistry();
    ObjectSpawner* sp = scene.Create("Spawner")->Add<ObjectSpawner>();
    sp->tutorialOutsidePrefab = node("TutorialOutside");
    // Three rooms in order, so that level 2 reaching TRoom2 shows the saved number is used as the
    // index without an offset.
    for (int i = 0; i < 3; ++i) sp->tutorialLevels.push_back({node("TRoom" + std::to_string(i)), node("TLayout" + std::to_string(i))});
    struct Case {
        int level;  // 0-based, as saved
        const char* room;
        const char* layout;
    };
    for (Case c : {Case{0, "TRoom0", "TLayout0"}, Case{2, "TRoom2", "TLayout2"}}) {
        for (eng::Object* o : std::vector<eng::Object*>(scene.Roots()))
            if (o->name.rfind("T", 0) == 0) scene.Destroy(o);
        Run(1);
        logic->saveData.level = c.level;
        sp->SpawnTutorial();
        eng::Object* room = root(c.room);
        eng::Object* layout = root(c.layout);
        ASSERT_NE(room, nullptr) << "level number " << c.level + 1;
        ASSERT_NE(layout, nullptr) << "the layout is a root, not the room's child";
        EXPECT_TRUE(room->Children().empty());
        EXPECT_EQ(room->Position(), glm::vec3(0.0f));
        EXPECT_EQ(layout->Position(), glm::vec3(0.0f));
        EXPECT_EQ(layout->Rotation(), glm::quat(1, 0, 0, 0));
        // A count, since root() alone would not reveal a second copy.
        EXPECT_EQ(countRootsNamed("TutorialOutside"), 1);
        EXPECT_EQ(root("TutorialOutside")->Position(), glm::vec3(0.0f, -1.0f, 0.0f));
    }
}

// The records are read from data by their field names, and the room list is a data asset by name.
TEST_F(ObjectSpawnerTest, SpawnerAndRoomListLoadFromDataByName) {
    namespace fs = std::filesystem;
    // This local hides the fixture's root() lookup, which is why the call further down is written
    // this->root.
    const fs::path root = fs::path(dataFolder) / "assets";
    fs::create_directories(root / "templates" / "t");
    fs::create_directories(root / "data");
    // Writes one JSON document to a path relative to the temporary asset root. The stream closes
    // at the end of the statement, so the file is complete before anything loads it.
    auto write = [&](const fs::path& p, const nlohmann::json& j) { std::ofstream(root / p) << j.dump(); };
    write("templates/t/shell.json", {{"root", {{"name", "DataShell"}}}});
    write("templates/t/layout.json", {{"root", {{"name", "DataLayout"}}}});
    write("templates/t/sofa.json", {{"root", {{"name", "Sofa"}}}});
    write("data/rooms.json",
          {{"rooms",
            {{{"roomType", "LivingRoom"},
              {"combinations", {{{"prefab", "t/shell"}, {"outsidePrefab", nullptr}, {"itemCombinations", {"t/layout"}}}}}}}}});
    write("data/furniture.json", {{"tiers", {{{"furnitureType", "Sofa"}, {"prefabs", {"t/sofa"}}}}}});
    // An empty prefab list has to load as a tier with no prefabs.
    write("data/objects.json", {{"tiers", {{{"itemType", "TV"}, {"prefabs", nlohmann::json::array()}}}}});
    // References are written relative to their asset folder and without an extension: "data/rooms"
    // for a data asset, "t/shell" for a template.
    write("templates/t/spawner.json",
          {{"root",
            {{"name", "Spawner"},
             {"components",
              {{{"type", "ObjectSpawner"},
                {"roomTierList", "data/rooms"},
                {"furnitureTierList", "data/furniture"},
                {"smallObjectPrefabs", "data/objects"},
                {"tutorialOutsidePrefab", "t/shell"},
                {"tutorialLevels", {{{"room", "t/shell"}, {"itemCombination", "t/layout"}}}}}}}}}});

    // The asset root is shared by the whole process. No assertion stands between here and the line
    // that puts it back, because a failing ASSERT returns at once and would leave the temporary
    // root to later tests.
    const std::string savedRoot = eng::Assets::Root();
    eng::Assets::SetRoot(root.string());
    eng::Template* t = eng::Assets::Get<eng::Template>("t/spawner");
    ObjectSpawner* sp = scene.Instantiate(*t)->Get<ObjectSpawner>();
    eng::Assets::SetRoot(savedRoot);

    ASSERT_NE(sp, nullptr);
    ASSERT_NE(sp->roomTierList, nullptr);
    ASSERT_EQ(sp->roomTierList->value.rooms.size(), 1u);
    EXPECT_EQ(sp->roomTierList->value.rooms[0].roomType, RoomType::LivingRoom);
    ASSERT_NE(sp->furnitureTierList, nullptr);
    ASSERT_EQ(sp->furnitureTierList->value.tiers.size(), 1u);
    EXPECT_EQ(sp->furnitureTierList->value.tiers[0].furnitureType, FurnitureType::Sofa);
    ASSERT_EQ(sp->furnitureTierList->value.tiers[0].prefabs.size(), 1u);
    ASSERT_NE(sp->smallObjectPrefabs, nullptr);
    EXPECT_EQ(sp->smallObjectPrefabs->value.tiers.at(0).itemType, ItemType::TV);
    ASSERT_EQ(sp->tutorialLevels.size(), 1u);
    EXPECT_NE(sp->tutorialLevels[0].itemCombination, nullptr);

    // The loaded list has one shell with one layout and a null outside, so the result is fixed
    // whatever the generator's state.
    sp->Begin(RoomType::LivingRoom, 0);
    eng::Object* shellObject = this->root("DataShell");
    ASSERT_NE(shellObject, nullptr);
    ASSERT_EQ(shellObject->Children().size(), 1u);
    EXPECT_EQ(shellObject->Children()[0]->name, "DataLayout");
}
}  // namespace
