#include "tests/game/core/CoreFixture.h"

#include <filesystem>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/RegisterUI.h"
#include "game/core/GameComponents.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/core/SaveFile.h"
#include "game/level/RoomPrefabs.h"

using nlohmann::json;

namespace {
// Used twice, to register the materials and to fill the "materials" object of S, so each string
// must be both a field name there and the end of an asset name.
const char* const kMaterialFields[] = {"furnitureGlowMaterial", "furnitureMaterial",   "texturedObjectGlowMaterial",
                                       "texturedObjectMaterial", "objectGlowMaterial", "objectMaterial",
                                       "outsideGlowMaterial",    "outsideMaterial",    "roomMaterial",
                                       "ceilingMaterial",        "normalRoomMaterial"};
// The position is the slot number that TextureOf takes: slot 1 is the wall texture.
const char* const kTextureFields[] = {"ceilingTexture", "wallTexture", "floorTexture", "furniturePalette",
                                      "roomPalette"};
constexpr int kTutorialLevels = 9;  // level numbers 1-4 and 6-9 have fixed rooms

// For example, textureName(2, 0) gives "core-test/set2/ceilingTexture".
std::string textureName(int set, int slot) {
    return "core-test/set" + std::to_string(set) + "/" + kTextureFields[slot];
}
}  // namespace

CoreFixture::CoreFixture() {
    eng::RegisterUIComponents();
    RegisterGameComponents();

    for (const char* field : kMaterialFields) MakeMaterial(std::string("core-test/") + field);
    // Set and slot go into the red and green channels, so every texture has its own colour: set 3,
    // slot 1 is (3, 1, 0). Eight sets exist however few a launch asks for.
    for (int set = 0; set < 8; ++set)
        for (int slot = 0; slot < kTextureSlots; ++slot)
            eng::Assets::Add(textureName(set, slot), eng::Texture::Solid(uint8_t(set), uint8_t(slot), 0));

    // One empty shell for every room kind: building one instantiates nothing but is reported.
    auto rooms = std::make_unique<eng::DataAsset<RoomPrefabs>>();
    for (RoomType kind : {RoomType::Bedroom, RoomType::Kitchen, RoomType::LivingRoom, RoomType::BossRoom}) {
        RoomSpawnInfo info;
        info.roomType = kind;
        info.combinations.push_back(ItemCombination{});
        rooms->value.rooms.push_back(info);
    }
    eng::Assets::Add("core-test/rooms", std::move(rooms));
}

// The override is static and would otherwise carry over into the next test.
CoreFixture::~CoreFixture() { GameLogic::levelOverride = -1; }

void CoreFixture::StartLevel(const Launch& launch) {
    // Without a saved level the file is removed, so nothing from an earlier start is read. With
    // one, the first-launch data is changed only in the fields named here and repaired before it
    // is written.
    if (launch.savedLevel) {
        SaveData d = FirstLaunchSaveData();
        d.level = *launch.savedLevel;
        d.interstitialCounter = launch.interstitialCounter;
        d.coins = launch.coins;
        d.chestKeyCount = launch.keys;
        RepairSaveData(d);
        ASSERT_TRUE(WriteSave(SaveFilePath(dataFolder), d));
    } else {
        RemoveSaveFile();
    }

    json objects = json::array();
    if (launch.player) {
        objects.push_back({{"name", "Player"},
                           {"components", {{{"type", "Player"}, {"spawnPoint", {{"ref", "Player/SpawnPoint"}}}}}},
                           {"children", {{{"name", "SpawnPoint"}}, {{"name", "SpawnPointOriginal"}, {"position", {0, 1, 2}}}}}});
        // back() is the player pushed just above, so this has to come before any other object is
        // added.
        if (launch.debugMenu) objects.back()["children"].push_back({{"name", "Camera"}, {"position", {0, 1.55, 0}}});
    }
    if (launch.hud) {
        auto toggle = [](const char* name) {
            return json{{"name", name}, {"components", {{{"type", "Toggle"}, {"interactable", false}}}}};
        };
        objects.push_back(
            {{"name", "Hud"},
             {"children",
              {{{"name", "Darkener"}, {"components", {{{"type", "Image"}}}}},
               toggle("Sound"),
               toggle("Haptic"),
               {{"name", "Bar"}, {"components", {{{"type", "Scrollbar"}}}}},
               {{"name", "UI"},
                {"components",
                 {{{"type", "InGameUI"},
                   {"sceneDarkener", {{"ref", "Hud/Darkener"}}},
                   {"soundToggle", {{"ref", "Hud/Sound"}}},
                   {"hapticToggle", {{"ref", "Hud/Haptic"}}},
                   {"progressBar", {{"ref", "Hud/Bar"}}}}}}}}}});
        if (launch.debugMenu) {
            objects.back()["children"].push_back({{"name", "Menu"}, {"active", false}});
            objects.back()["children"].push_back({{"name", "MenuButton"}, {"components", {{{"type", "Button"}}}}});
            // Index 4 is the UI child, after Darkener, Sound, Haptic and Bar. Menu and MenuButton
            // are appended behind it to keep that index; a child inserted earlier would send these
            // references to the wrong object.
            objects.back()["children"][4]["components"][0]["debugMenu"] = {{"ref", "Hud/Menu"}};
            objects.back()["children"][4]["components"][0]["debugMenuButton"] = {{"ref", "Hud/MenuButton"}};
        }
    }
    if (launch.spawner)
        objects.push_back({{"name", "Spawner"},
                           {"components",
                            {{{"type", "ObjectSpawner"},
                              {"roomTierList", "core-test/rooms"},
                              {"tutorialLevels", json::array()}}}}});
    // Relies on the spawner still being the last object pushed.
    if (launch.spawner)
        for (int i = 0; i < kTutorialLevels; ++i)
            objects.back()["components"][0]["tutorialLevels"].push_back(json::object());

    objects.push_back({{"name", "Holders"},
                       {"children", {{{"name", "Shards"}}, {{"name", "Thrown"}}, {{"name", "Particles"}}, {{"name", "Broken"}}}}});

    json materials = json::object();
    for (const char* field : kMaterialFields) materials[field] = std::string("core-test/") + field;
    json sets = json::array();
    // At most eight sets have registered textures, so textureSets should not exceed 8; 0 gives an
    // empty list.
    for (int set = 0; set < launch.textureSets; ++set) {
        json t = json::object();
        for (int slot = 0; slot < kTextureSlots; ++slot) t[kTextureFields[slot]] = textureName(set, slot);
        sets.push_back(t);
    }
    json logicFields = {{"type", "GameLogic"}, {"secondsToWait", launch.secondsToWait}};
    // Without a player these paths name nothing in the scene, so the fields are left out
    // altogether.
    if (launch.player) {
        logicFields["spawnPoint"] = {{"ref", "Player/SpawnPoint"}};
        logicFields["spawnPointOriginal"] = {{"ref", "Player/SpawnPointOriginal"}};
    }
    objects.push_back({{"name", "Game"},
                       {"components",
                        {{{"type", "S"},
                          {"shardParent", {{"ref", "Holders/Shards"}}},
                          {"thrownParent", {{"ref", "Holders/Thrown"}}},
                          {"particleParent", {{"ref", "Holders/Particles"}}},
                          {"breakableParent", {{"ref", "Holders/Broken"}}},
                          {"materials", materials},
                          {"textureSets", sets},
                          {"weapons", launch.weapons}},
                         {{"type", "StaticMethods"}},
                         logicFields}}});

    eng::Assets::Add(std::string("scene:") + kSceneName,
                     eng::Template::FromJson({{"objects", objects}}, std::string(kSceneName) + ".json", true));
    engine.LoadScene(kSceneName);
    Refresh();
    // Only the logic is required; player and ui depend on what the launch asked for. In googletest
    // a failed ASSERT leaves this function only, and the calling test carries on.
    ASSERT_NE(logic, nullptr);
}

// The pointers belong to the scene loaded last, so call this again after any further load.
void CoreFixture::Refresh() {
    s = S::Instance();
    logic = S::GameLogic();
    player = S::Player();
    ui = S::InGameUI();
}

SaveData CoreFixture::FileSave() const {
    SaveLoadResult r = ReadSaveFile(SaveFilePath(dataFolder));
    // EXPECT, because ASSERT cannot be used in a function that returns a value. An unreadable file
    // is recorded as a failure and default data is returned.
    EXPECT_TRUE(r.data.has_value()) << r.error;
    return r.data.value_or(SaveData{});
}

void CoreFixture::RemoveSaveFile() const {
    std::error_code ignored;
    // With an error_code, remove reports trouble there instead of throwing; a file that does not
    // exist is no error.
    std::filesystem::remove(SaveFilePath(dataFolder), ignored);
}

eng::Texture* CoreFixture::TextureOf(int set, int slot) const {
    return eng::Assets::Get<eng::Texture>(textureName(set, slot));
}

eng::Material* CoreFixture::SharedMaterial(const std::string& field) const {
    return eng::Assets::Get<eng::Material>("core-test/" + field);
}
