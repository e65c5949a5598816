// The developer menu over a level scene: the operations of its controls, the rooms it builds after
// its reload, the texture set, zoom and grey-out, and the hostile values its file may hold.
#include <gtest/gtest.h>

#if SH_DEV_FEATURES
#include <filesystem>
#include <string>
#include <utility>
#include <glm/geometric.hpp>

#include "engine/render/Material.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "game/core/S.h"
#include "game/debug/DebugMenu.h"
#include "game/level/RoomPrefabs.h"
#include "tests/game/core/CoreFixture.h"

namespace {
using nlohmann::json;

// Drives the developer menu through the two things that outlive a scene, its file and its static
// start flags. A test writes the file, starts a level with `beginOnLoad` set, calls menu
// operations and, where they reload, runs the frames until the new scene stands. Results are read
// from trace lines, scene objects, shared materials and the file. This table pairs the asset name
// of each showcase room with the name of its root object: the constructor registers a stub per
// asset, and the showcase test looks the roots up by name.
const std::pair<std::string, std::string> kShowcaseTemplates[] = {
    {"rooms/showcase/ragdolls", "RagdollShowcase"},   {"rooms/showcase/office", "OfficeShowcase"},
    {"rooms/showcase/school", "SchoolShowcase"},      {"rooms/showcase/family_room", "FamilyShowcase"},
    {"rooms/showcase/chandeliers", "ChandelierShowcase"}, {"rooms/showcase/thief", "ThiefShowcase"},
    {"rooms/showcase/sleepers", "SleepingShowcase"},
};

class DebugMenuTest : public CoreFixture {
protected:
    // Runs after the CoreFixture constructor and edits the `core-test/rooms` asset in place, so
    // that asset must already be registered; the destructor undoes the edits.
    DebugMenuTest() {
        // Main room 2 (by position: Bedroom, Kitchen, LivingRoom, BossRoom) gets a shell and an
        // outside; the kitchen three layouts.
        auto* rooms = eng::Assets::Get<eng::DataAsset<RoomPrefabs>>("core-test/rooms");
        // Each stub is a single named object, so finding that name in the scene is enough to show
        // that the template was built.
        eng::Assets::Add("core-test/main2", eng::Template::FromJson({{"root", {{"name", "MainRoom2"}}}}, "m2.json", false));
        eng::Assets::Add("core-test/main2out",
                         eng::Template::FromJson({{"root", {{"name", "MainRoom2Outside"}}}}, "m2o.json", false));
        rooms->value.rooms[2].combinations[0].prefab = eng::Assets::Get<eng::Template>("core-test/main2");
        rooms->value.rooms[2].combinations[0].outsidePrefab = eng::Assets::Get<eng::Template>("core-test/main2out");
        // Only the number of entries matters here: with three of them the valid layout indices are
        // 0 to 2, which is why later cases keep layout 2 and see 3 fall back to 0.
        rooms->value.rooms[1].combinations[0].itemCombinations.assign(3, nullptr);
        // Stand-ins under the names of the generated showcase rooms, which the menu takes for its
        // empty slots (the real ones hold people, whose components this test does not register).
        for (const auto& [asset, root] : kShowcaseTemplates)
            eng::Assets::Add(asset, eng::Template::FromJson({{"root", {{"name", root}}}}, root + ".json", false));
    }
    // Returns both edited room entries to their empty form and clears the menu's static flags. The
    // flags belong to no scene, so a value left set would make the next test's level start as the
    // menu's.
    ~DebugMenuTest() override {
        auto* rooms = eng::Assets::Get<eng::DataAsset<RoomPrefabs>>("core-test/rooms");
        rooms->value.rooms[2].combinations[0] = ItemCombination{};
        rooms->value.rooms[1].combinations[0].itemCombinations.clear();
        DebugMenu::beginOnLoad = DebugMenu::openOnLoad = false;
        DebugMenu::roomOnLoad.clear();
    }

    // A level scene whose start is the menu's (as after its reload), with `file` as the menu's file.
    DebugMenu* StartWithMenu(const std::optional<DebugSaveData>& file) {
        // The file has to be in its final state before StartLevel, because the menu reads it while
        // the scene starts. Removing a file that is not there is no error.
        if (file) EXPECT_TRUE(WriteDebugSave(DebugMenu::FilePath(), *file));
        else std::filesystem::remove(DebugMenu::FilePath());
        // Must be set before the scene loads. Saved level 12 would build a Bedroom by itself, so a
        // Kitchen seen later can only come from the menu.
        DebugMenu::beginOnLoad = true;
        StartLevel({.savedLevel = 12, .debugMenu = true});
        // The pointer belongs to the scene just loaded. After RunIntoReload it is stale and has to
        // be fetched again.
        return S::DebugMenu();
    }
    // The scene the menu's reload leads to.
    void RunIntoReload() {
        // Two frames are enough for the requested reload to happen and the new scene to start;
        // Refresh then replaces the fixture's pointers into the old scene.
        Run(2);
        Refresh();
    }
    bool Exists(const char* name) { return engine.GetScene().FindObject(name) != nullptr; }
};

// `beginOnLoad` stays false here, so the menu exists but traces nothing, and the single room comes
// from the level number.
TEST_F(DebugMenuTest, AStartWithoutTheMenuBuildsTheLevelsRoom) {
    StartLevel({.savedLevel = 12, .debugMenu = true});
    ASSERT_NE(S::DebugMenu(), nullptr) << "the canvas's menu node carries the menu in development builds";
    EXPECT_TRUE(trace.Named("debug_menu").empty());
    ASSERT_EQ(trace.Named("room_built").size(), 1u);
    EXPECT_EQ(trace.Named("room_built")[0]["kind"], "Bedroom");
}

TEST_F(DebugMenuTest, TheHudsCornerControlShowsAndHidesTheMenu) {
    StartLevel({.savedLevel = 12, .debugMenu = true});
    DebugMenu* menu = S::DebugMenu();
    ASSERT_NE(menu, nullptr);
    eng::Object* button = engine.GetScene().FindObject("Hud")->Find("MenuButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(DebugMenu::Shown(), nullptr) << "the menu starts hidden";
    // Drops the lines of the level start, so that the two events counted below are those of the
    // two clicks.
    trace.Clear();
    button->Get<eng::Button>()->Click();
    EXPECT_EQ(DebugMenu::Shown(), menu);
    EXPECT_FALSE(engine.GetScene().FindObject("Hud")->Find("Bar")->ActiveSelf()) << "the progress bar makes room";
    button->Get<eng::Button>()->Click();
    EXPECT_EQ(DebugMenu::Shown(), nullptr);
    EXPECT_TRUE(engine.GetScene().FindObject("Hud")->Find("Bar")->ActiveSelf());
    const auto events = trace.Named("debug_menu");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["action"], "opened");
    EXPECT_EQ(events[1]["action"], "closed");
}

TEST_F(DebugMenuTest, ManualLoadPicksTheKindAndRebuildsAfterTheReload) {
    struct Case {
        const char* text;
        const char* kind;
    };
    // The text is matched exactly, in lower case and without spaces; anything else, even "Bedroom"
    // or an empty string, gives the Kitchen. The file starts with LivingRoom, so that fallback
    // cannot be mistaken for the stored kind being kept.
    const Case cases[] = {{"bedroom", "Bedroom"},     {"livingroom", "LivingRoom"}, {"kitchen", "Kitchen"},
                          {"Bedroom", "Kitchen"},     {"", "Kitchen"},             {"living room", "Kitchen"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DebugMenu* menu = StartWithMenu(DebugSaveData{.roomType = RoomType::LivingRoom});
        ASSERT_NE(menu, nullptr);
        trace.Clear();
        menu->ManualLoad(c.text);
        RoomType kind{};
        ASSERT_TRUE(eng::EnumFromName(c.kind, kind));
        // Read before any frame has run: the choice must be in the file by the time the reload
        // starts, since the new scene's menu learns it from there.
        EXPECT_EQ(LoadOrCreateDebugSave(DebugMenu::FilePath()).roomType, kind);
        RunIntoReload();
        const auto built = trace.Named("room_built");
        // A second line would mean that level 12's own Bedroom was built beside the menu's room.
        ASSERT_EQ(built.size(), 1u) << "only the menu's room is built";
        EXPECT_EQ(built[0]["kind"], c.kind);
        const auto loads = trace.Named("debug_menu");
        ASSERT_FALSE(loads.empty());
        EXPECT_EQ(loads[0]["action"], "manual_load");
    }
}

TEST_F(DebugMenuTest, ManualAssignChoosesTheLayoutWithoutReloading) {
    // Starts with a showcase name stored, because choosing a layout must also set that name back
    // to "None"; otherwise the showcase would still take the place of the layout room.
    DebugMenu* menu = StartWithMenu(DebugSaveData{.roomType = RoomType::Kitchen, .customRoomName = "Office"});
    ASSERT_NE(menu, nullptr);
    menu->ManualAssign(2);
    EXPECT_EQ(menu->saveData.roomIndex, 2);
    EXPECT_EQ(menu->saveData.customRoomName, "None");
    // As many frames as RunIntoReload gives a reload, so an unchanged menu pointer afterwards
    // shows that none was requested.
    Run(2);
    EXPECT_EQ(S::DebugMenu(), menu) << "no reload";
    menu->LoadScene();
    trace.Clear();
    RunIntoReload();
    const auto built = trace.Named("room_built");
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0]["kind"], "Kitchen");
    EXPECT_EQ(built[0]["layout_index"], 2);
}

TEST_F(DebugMenuTest, ShowcaseNamesBuildTheirMainRoomOrNothing) {
    struct Case {
        const char* name;
        bool mainRoom2;        // main room 2 and its outside stand in the scene
        int mainRoom;          // as traced (-1: none)
        const char* showcase;  // the showcase room's root, at the origin (nullptr: none built)
    };
    // Main room 0 is the bedroom entry, whose test shell is empty.
    const Case cases[] = {{"Ragdolls", true, 2, "RagdollShowcase"},   {"Office", true, 2, "OfficeShowcase"},
                          {"School", false, -1, "SchoolShowcase"},    {"Simpsons", false, -1, "FamilyShowcase"},
                          {"Chandelier", true, 2, "ChandelierShowcase"}, {"Thief", true, 2, "ThiefShowcase"},
                          {"Sleeping", false, 0, "SleepingShowcase"}, {"office", false, -1, nullptr},
                          {"", false, -1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebugMenu* menu = StartWithMenu(DebugSaveData{});
        ASSERT_NE(menu, nullptr);
        menu->SpawnCustomRoom(c.name);
        trace.Clear();
        RunIntoReload();
        EXPECT_TRUE(trace.Named("room_built").empty()) << "a showcase is no layout room";
        // Main room 2 is the entry with a shell and an outside, so both appear or neither does.
        // "Sleeping" uses main room 0, whose shell is empty, and therefore finds neither although
        // it traces a main room.
        EXPECT_EQ(Exists("MainRoom2"), c.mainRoom2);
        EXPECT_EQ(Exists("MainRoom2Outside"), c.mainRoom2);
        if (c.mainRoom2) {
            EXPECT_EQ(engine.GetScene().FindObject("MainRoom2")->Position(), glm::vec3(0.0f));
            EXPECT_EQ(engine.GetScene().FindObject("MainRoom2Outside")->Position(), glm::vec3(0.0f, -1.0f, 0.0f));
        }
        // Every root is looked up, not just the wanted one, so an extra or mixed-up showcase fails
        // too. The null check on `c.showcase` comes first because comparing a std::string with a
        // null pointer is undefined.
        for (const auto& [asset, root] : kShowcaseTemplates) {
            const eng::Object* built = engine.GetScene().FindObject(root);
            const bool wanted = c.showcase && root == c.showcase;
            EXPECT_EQ(built != nullptr, wanted) << root;
            if (built && wanted) {
                EXPECT_EQ(built->Position(), glm::vec3(0.0f)) << root;
            }
        }
        const auto begun = trace.Named("debug_menu");
        ASSERT_GE(begun.size(), 2u);
        // Index 1, because another menu line is traced between the clear and "begin".
        EXPECT_EQ(begun[1]["action"], "begin");
        EXPECT_EQ(begun[1]["room"], c.name);
        EXPECT_EQ(begun[1]["main_room"], c.mainRoom);
    }
}

TEST_F(DebugMenuTest, HostileFileValuesFallBackToDefaults) {
    struct Case {
        const char* what;
        DebugSaveData file;
        const char* kind;  // built layout room, or nullptr for none
        int layout;
        int textureSet;
    };
    // Each case sets only the fields it is about and leaves the rest at their defaults. The limits
    // are tried from both sides: with three kitchen layouts 3 becomes 0 and 2 is kept, with four
    // texture sets 4 becomes 0 and 3 is kept. A null room name acts like no showcase, while an
    // unknown one still suppresses the layout room.
    const Case cases[] = {
        {"room kind out of range", {.roomType = RoomType(99)}, "Bedroom", 0, 0},
        {"negative room kind", {.roomType = RoomType(-1)}, "Bedroom", 0, 0},
        {"layout past the kind's", {.roomType = RoomType::Kitchen, .roomIndex = 3}, "Kitchen", 0, 0},
        {"negative layout", {.roomType = RoomType::Kitchen, .roomIndex = -5}, "Kitchen", 0, 0},
        {"layout in range is kept", {.roomType = RoomType::Kitchen, .roomIndex = 2}, "Kitchen", 2, 0},
        {"texture set past the sets", {.colorSet = 4}, "Bedroom", 0, 0},
        {"negative texture set", {.colorSet = -3}, "Bedroom", 0, 0},
        {"texture set in range is kept", {.colorSet = 3}, "Bedroom", 0, 3},
        {"null room name", {.customRoomName = std::nullopt}, "Bedroom", 0, 0},
        {"unknown room name", {.customRoomName = "Attic"}, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before the start, unlike in the reload tests, because here the first scene
        // itself builds the room under test.
        trace.Clear();
        ASSERT_NE(StartWithMenu(c.file), nullptr);
        const auto built = trace.Named("room_built");
        if (c.kind) {
            ASSERT_EQ(built.size(), 1u);
            EXPECT_EQ(built[0]["kind"], c.kind);
            EXPECT_EQ(built[0]["layout_index"], c.layout);
        } else {
            EXPECT_TRUE(built.empty());
        }
        // `_TopMap` of the room material takes slot 2, the floor, so it reveals which set was
        // applied, even in the case that builds no room.
        EXPECT_EQ(SharedMaterial("roomMaterial")->GetTexture("_TopMap"), TextureOf(c.textureSet, 2));
    }
}

TEST_F(DebugMenuTest, AMissingFileIsCreatedWithTheDefaults) {
    StartWithMenu(std::nullopt);
    // Checked before the load below, which might otherwise create the very file being looked for.
    ASSERT_TRUE(std::filesystem::exists(DebugMenu::FilePath()));
    EXPECT_EQ(LoadOrCreateDebugSave(DebugMenu::FilePath()), DebugSaveData{});
    ASSERT_EQ(trace.Named("room_built").size(), 1u);
}

TEST_F(DebugMenuTest, TexturesDressTheSharedMaterialsButNotTheNormalRoom) {
    DebugMenu* menu = StartWithMenu(DebugSaveData{});
    ASSERT_NE(menu, nullptr);
    // A level start does dress this material from the set, so its texture is remembered to show
    // that the menu's change passes it by.
    eng::Texture* normalBefore = SharedMaterial("normalRoomMaterial")->GetTexture("_BaseMap");
    menu->ReassignMaterials(2);
    EXPECT_EQ(menu->saveData.colorSet, 2);
    EXPECT_EQ(SharedMaterial("furnitureMaterial")->GetTexture("_BaseMap"), TextureOf(2, 3));
    EXPECT_EQ(SharedMaterial("furnitureGlowMaterial")->GetTexture("_BaseMap"), TextureOf(2, 3));
    EXPECT_EQ(SharedMaterial("roomMaterial")->GetTexture("_FrontMap"), TextureOf(2, 1));
    EXPECT_EQ(SharedMaterial("roomMaterial")->GetTexture("_SideMap"), TextureOf(2, 1));
    EXPECT_EQ(SharedMaterial("roomMaterial")->GetTexture("_TopMap"), TextureOf(2, 2));
    EXPECT_EQ(SharedMaterial("ceilingMaterial")->GetTexture("_TopMap"), TextureOf(2, 0));
    EXPECT_EQ(SharedMaterial("normalRoomMaterial")->GetTexture("_BaseMap"), normalBefore);
    // A set that does not exist changes nothing and does not crash.
    menu->ReassignMaterials(17);
    EXPECT_EQ(SharedMaterial("roomMaterial")->GetTexture("_TopMap"), TextureOf(2, 2));
}

TEST_F(DebugMenuTest, ZoomEndsAndGameLayoutAndGreyOut) {
    DebugMenu* menu = StartWithMenu(DebugSaveData{});
    ASSERT_NE(menu, nullptr);
    eng::Object* spawn = engine.GetScene().FindObject("Player")->Find("SpawnPoint");
    eng::Object* camera = engine.GetScene().FindObject("Player")->Find("Camera");
    ASSERT_TRUE(spawn && camera);
    struct Case {
        float v;
        glm::vec3 spawn;
        float cameraZ;
    };
    // The slider blends linearly from the close to the far spawn point, and the camera's z from
    // 1.5 to -3.5. At 0.5 that gives 1.5 - 5 * 0.5 = -1.0.
    for (const Case& c : {Case{0.0f, menu->spawnPointClose, 1.5f}, Case{1.0f, menu->spawnPointFar, -3.5f},
                          Case{0.5f, (menu->spawnPointClose + menu->spawnPointFar) * 0.5f, -1.0f}}) {
        SCOPED_TRACE(c.v);
        menu->zoomSlider = c.v;
        menu->Zoom();
        EXPECT_LT(glm::distance(spawn->LocalPosition(), c.spawn), 1e-5f);
        EXPECT_FLOAT_EQ(camera->LocalPosition().z, c.cameraZ);
        EXPECT_FLOAT_EQ(camera->LocalPosition().x, 0.0f);
        EXPECT_FLOAT_EQ(menu->saveData.zoomValue, c.v);
        // Zooming by hand leaves the game layout; SetGameLayout below turns the flag on again and
        // moves the spawn point back to its original place.
        EXPECT_FALSE(menu->saveData.gameLayoutEnabled);
    }
    menu->SetGameLayout();
    EXPECT_TRUE(menu->saveData.gameLayoutEnabled);
    EXPECT_EQ(spawn->Position(), engine.GetScene().FindObject("Player")->Find("SpawnPointOriginal")->Position());
    EXPECT_FLOAT_EQ(camera->LocalPosition().z, -1.0f);

    menu->grayscaleSlider = 0.75f;
    menu->SetGrayscale();
    EXPECT_FLOAT_EQ(menu->saveData.grayscaleValue, 0.75f);
    for (const char* m : {"roomMaterial", "ceilingMaterial"}) {
        const eng::Color g = SharedMaterial(m)->GetColor("_Grayscale");
        EXPECT_FLOAT_EQ(g.r, 0.75f) << m;
        EXPECT_FLOAT_EQ(g.a, 0.75f) << m;
    }
    // Furniture keeps its colours: only the room and ceiling materials are greyed.
    EXPECT_FLOAT_EQ(SharedMaterial("furnitureMaterial")->GetColor("_Grayscale").r, 0.0f);
}

TEST_F(DebugMenuTest, StoredZoomAndGreyOutAreAppliedAtTheStart) {
    // No slider is touched and neither Zoom nor SetGrayscale is called, so the values checked
    // below can only have come from the file during the start.
    DebugMenu* menu = StartWithMenu(DebugSaveData{.zoomValue = 1.0f, .grayscaleValue = 0.5f});
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(engine.GetScene().FindObject("Player")->Find("Camera")->LocalPosition().z, -3.5f);
    EXPECT_FLOAT_EQ(SharedMaterial("ceilingMaterial")->GetColor("_Grayscale").g, 0.5f);
    // The stored choices go back to the file unchanged by the next reload.
    menu->LoadScene();
    // LoadScene writes the menu's record at once, so no frame is needed before reading. A menu
    // that had not taken over the stored values would overwrite them with its own here.
    const DebugSaveData stored = LoadOrCreateDebugSave(DebugMenu::FilePath());
    EXPECT_FLOAT_EQ(stored.zoomValue, 1.0f);
    EXPECT_FLOAT_EQ(stored.grayscaleValue, 0.5f);
}

}  // namespace
#endif
