// Start-up of a level (room kind, texture set, the loaded record, first launch) and the reload into
// the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/throwing/Player.h"
#include "tests/game/core/CoreFixture.h"

namespace {
using nlohmann::json;

class StartupTest : public CoreFixture {};

// ----- the room of each level -----

TEST_F(StartupTest, RoomKindFollowsTheLevel) {
    struct Case {
        int level;
        const char* kind;  // "Tutorial": the fixed room of that level number
    };
    const Case cases[] = {{0, "Tutorial"},  {1, "Tutorial"},   {2, "Tutorial"}, {3, "Tutorial"},
                          {4, "BossRoom"},  {5, "Tutorial"},   {6, "Tutorial"}, {7, "Tutorial"},
                          {8, "Tutorial"},  {9, "BossRoom"},   {10, "Kitchen"}, {11, "LivingRoom"},
                          {12, "Bedroom"},  {13, "Kitchen"},   {14, "BossRoom"}, {15, "Bedroom"},
                          {19, "BossRoom"}, {20, "LivingRoom"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        trace.Clear();
        StartLevel({.savedLevel = c.level});
        const auto built = trace.Named("room_built");
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0]["kind"], c.kind);
        // The fixed rooms are listed by level number - 1.
        if (std::string(c.kind) == "Tutorial") {
            EXPECT_EQ(built[0]["shell_index"], c.level);
        }
    }
}

TEST_F(StartupTest, StartsWithoutSpawnerPlayerOrHud) {
    StartLevel({.savedLevel = 10, .player = false, .hud = false, .spawner = false});
    EXPECT_EQ(S::ObjectSpawner(), nullptr);
    EXPECT_EQ(S::Player(), nullptr);
    EXPECT_EQ(S::InGameUI(), nullptr);
    EXPECT_TRUE(trace.Named("room_built").empty());
    ASSERT_EQ(trace.Named("scene_loaded").size(), 1u);
    EXPECT_EQ(trace.Named("scene_loaded")[0]["level"], 10);
}

// ----- the texture set -----

TEST_F(StartupTest, TextureSetCyclesWithTheLevelAndDressesTheSharedMaterials) {
    enum Slot { Ceiling, Wall, Floor, FurniturePalette, RoomPalette };
    // Which texture of the set each shared material's property takes; nothing else is touched.
    const std::map<std::string, std::map<std::string, Slot>> dressed = {
        {"furnitureMaterial", {{"_BaseMap", FurniturePalette}}},
        {"furnitureGlowMaterial", {{"_BaseMap", FurniturePalette}}},
        {"roomMaterial", {{"_FrontMap", Wall}, {"_SideMap", Wall}, {"_TopMap", Floor}}},
        {"ceilingMaterial", {{"_TopMap", Ceiling}}},
        {"normalRoomMaterial", {{"_BaseMap", RoomPalette}}},
        {"texturedObjectGlowMaterial", {}},
        {"texturedObjectMaterial", {}},
        {"objectGlowMaterial", {}},
        {"objectMaterial", {}},
        {"outsideGlowMaterial", {}},
        {"outsideMaterial", {}},
    };
    struct Case {
        int level;
        int sets;
        int expectedSet;
    };
    const Case cases[] = {{0, 4, 0}, {4, 4, 0}, {8, 4, 0}, {5, 4, 1}, {3, 4, 3}, {14, 4, 2}, {5, 3, 2}, {7, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " with " + std::to_string(c.sets) + " sets");
        StartLevel({.savedLevel = c.level, .textureSets = c.sets});
        EXPECT_EQ(logic->textureSetIndex, c.expectedSet);
        for (const auto& [material, properties] : dressed) {
            std::map<std::string, eng::Texture*> expected;
            for (const auto& [property, slot] : properties) expected[property] = TextureOf(c.expectedSet, slot);
            EXPECT_EQ(SharedMaterial(material)->Textures(), expected) << material;
        }
    }
}

// ----- the loaded record -----

TEST_F(StartupTest, NegativeInterstitialCounterIsResetOnLoad) {
    struct Case {
        float stored;
        float loaded;
    };
    const Case cases[] = {{-5.0f, 0.0f}, {-0.25f, 0.0f}, {0.0f, 0.0f}, {12.5f, 12.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        StartLevel({.savedLevel = 6, .interstitialCounter = c.stored});
        EXPECT_EQ(logic->saveData.interstitialCounter, c.loaded);
        EXPECT_EQ(logic->saveData.level, 6);
    }
}

// First launch: the record is made, written and read back; the skin-fill weapon is drawn from the
// catalogue's skin-fill weapons that the nine starting weapons do not already cover.
TEST_F(StartupTest, FirstLaunchContentAndTheFirstSkinFillDraw) {
    auto record = [](const char* key, bool prize, bool skinFill) {
        return json{{"key", key}, {"prize", prize}, {"skinFillReward", skinFill}};
    };
    struct Case {
        const char* name;
        json catalogue;
        std::set<WeaponKey> drawn;  // exactly the keys seen over the seeds
    };
    const Case cases[] = {
        {"skin fills beside starting ones",
         {record("Anvil", false, true), record("Sink", false, true), record("Shield", true, false),
          record("Cake", false, true), record("Dynamite", false, true)},
         {WeaponKey::Sink, WeaponKey::Cake}},
        {"one unowned skin fill", {record("Bomb", false, true), record("Sink", false, true)}, {WeaponKey::Sink}},
        {"prize and skin fill at once", {record("Guitar", true, true)}, {WeaponKey::Guitar}},
        {"only starting weapons fill the bar", {record("Anvil", false, true), record("Fireworks", false, true)},
         {WeaponKey::Nokia}},
        {"prizes only", {record("Shield", true, false), record("MiniNuke", true, false)}, {WeaponKey::Nokia}},
        {"empty catalogue", json::array(), {WeaponKey::Nokia}},
    };
    const WeaponKey nine[] = {WeaponKey::Anvil, WeaponKey::Ball,  WeaponKey::Bomb,     WeaponKey::Boot,     WeaponKey::Brick,
                              WeaponKey::Clock, WeaponKey::CRT,   WeaponKey::Dynamite, WeaponKey::Fireworks};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<WeaponKey> seen;
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            eng::Random::Seed(seed);
            StartLevel({.savedLevel = std::nullopt, .weapons = c.catalogue});
            seen.insert(logic->saveData.skinRewardWeapon);

            const SaveData onDisk = FileSave();
            for (const SaveData* d : std::initializer_list<const SaveData*>{&logic->saveData, &onDisk}) {
                EXPECT_EQ(d->level, 0);
                EXPECT_EQ(d->coins, 0);
                EXPECT_EQ(d->skinProgress, 0.0f);
                EXPECT_EQ(d->skinRewardWeapon, logic->saveData.skinRewardWeapon);
                ASSERT_EQ(d->ownedCharacters.size(), 1u);
                EXPECT_EQ(d->ownedCharacters[0], CharacterKey::Normal);
                ASSERT_EQ(d->ownedWeapons.size(), 9u);
                for (size_t i = 0; i < 9; ++i) EXPECT_EQ(d->ownedWeapons[i], (OwnedWeapon{nine[i], 0})) << i;
                EXPECT_TRUE(d->hapticEnabled);
                EXPECT_TRUE(d->soundEnabled);
            }
            // The first file has no ad lists; reading it back gives empty ones.
            EXPECT_FALSE(onDisk.weaponsUnlockableByAd.has_value());
            ASSERT_TRUE(logic->saveData.weaponsUnlockableByAd.has_value());
            EXPECT_EQ(logic->saveData.weaponsUnlockableByAd->size(), 0u);
            ASSERT_TRUE(logic->saveData.charactersUnlockableByAd.has_value());
            EXPECT_EQ(logic->saveData.charactersUnlockableByAd->size(), 0u);
        }
        EXPECT_EQ(seen, c.drawn);
    }
}

// ----- leaving the level -----

// LoadNewLevel: the player is unblocked at once; the screen darkens over half a second; then the
// level is raised and written (with the interstitial counter already reset when one is due), so
// that nothing is lost if the program dies during the advertisement; then the interstitial; then
// the scene is reloaded, whose new GameLogic starts the next level from the file.
TEST_F(StartupTest, LoadNewLevelRaisesAndSavesTheLevelAfterTheDarkeningAndBeforeTheInterstitial) {
    struct Case {
        const char* name;
        int savedLevel;
        int chosenLevel;  // the --level option, -1 for none
        float counter;
        bool interstitial;
        float counterAfter;
    };
    const Case cases[] = {
        {"level number 3 with 40 s gathered", 2, -1, 40.0f, true, 0.0f},
        {"level number 2 with 40 s gathered", 1, -1, 40.0f, false, 40.0f},
        {"level chosen on the command line", 0, 6, 12.0f, false, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameLogic::levelOverride = c.chosenLevel;
        StartLevel({.savedLevel = c.savedLevel, .interstitialCounter = c.counter, .coins = 70});
        const int level = logic->saveData.level;
        ASSERT_EQ(level, c.chosenLevel >= 0 ? c.chosenLevel : c.savedLevel);
        logic->saveData.coins = 95;  // earned in this level, written with the level

        ASSERT_NE(player, nullptr);
        player->Blocked = true;
        logic->LoadNewLevel();
        EXPECT_FALSE(player->Blocked);

        trace.Clear();
        int frames = 0;
        while (trace.Named("scene_loaded").empty() && frames < 120) {
            Run(1);
            ++frames;
            if (frames == 20) {
                EXPECT_EQ(FileSave().level, c.savedLevel) << "nothing is written while the screen darkens";
                for (const auto& ad : trace.Named("ad")) EXPECT_NE(ad["kind"], "interstitial");
            }
        }
        // Half a second of darkening at 60 frames a second, one frame either way.
        EXPECT_GE(frames, 29);
        EXPECT_LE(frames, 32);

        // The level start's banner request is not part of the order.
        std::vector<std::string> order;
        for (const auto& e : trace.All()) {
            const std::string n = e["ev"];
            if ((n == "ad" && e["kind"] == "interstitial") || n == "save_written" || n == "scene_loaded")
                order.push_back(n);
        }
        const std::vector<std::string> expected =
            c.interstitial ? std::vector<std::string>{"save_written", "ad", "scene_loaded"}
                           : std::vector<std::string>{"save_written", "scene_loaded"};
        EXPECT_EQ(order, expected);

        const SaveData onDisk = FileSave();
        EXPECT_EQ(onDisk.level, level + 1);
        EXPECT_EQ(onDisk.coins, 95);
        EXPECT_EQ(onDisk.interstitialCounter, c.counterAfter);
        ASSERT_EQ(trace.Named("scene_loaded").size(), 1u);
        EXPECT_EQ(trace.Named("scene_loaded")[0]["level"], level + 1) << "the next scene plays the next level";
        Refresh();
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->saveData.level, level + 1);
        GameLogic::levelOverride = -1;
    }
}
}  // namespace

namespace {
// After a boss level with a window in the room, loadNewLevel runs the player out of the house
// before the darkening; after any other level, or without a window, there is no run.
TEST_F(StartupTest, LeavingABossLevelRunsOutOfTheHouseThenDarkensAndLoadsTheNextLevel) {
    struct Case {
        const char* name;
        int savedLevel;
        bool window;
        bool runs;
    };
    for (const Case& c : {Case{"boss level number 5", 4, true, true}, Case{"level number 4", 3, true, false},
                          Case{"boss level number 10 without a window", 9, false, false}}) {
        SCOPED_TRACE(c.name);
        StartLevel({.savedLevel = c.savedLevel});
        ASSERT_NE(player, nullptr);
        if (c.window) *S::EndSequence() = {true, {1.5f, 0.0f, -6.0f}, {1.5f, -1.0f, -20.0f}};
        trace.Clear();
        logic->LoadNewLevel();
        int frames = 0;
        while (trace.Named("scene_loaded").empty() && frames < 900) {
            Run(1);
            ++frames;
        }
        std::vector<std::string> order;
        for (const auto& e : trace.All()) {
            const std::string n = e["ev"];
            if (n == "house_exit") order.push_back(n + std::to_string(e["leg"].get<int>()));
            if (n == "level_complete" || n == "save_written" || n == "scene_loaded") order.push_back(n);
        }
        const std::vector<std::string> expected =
            c.runs ? std::vector<std::string>{"house_exit1", "house_exit2", "house_exit3", "house_exit4", "house_exit0",
                                              "level_complete", "save_written", "scene_loaded"}
                   : std::vector<std::string>{"level_complete", "save_written", "scene_loaded"};
        EXPECT_EQ(order, expected);
        // About 6.75 s of running, then half a second of darkening, at 60 frames a second.
        if (c.runs) {
            EXPECT_NEAR(frames, 405 + 30, 8);
        }
        ASSERT_EQ(trace.Named("scene_loaded").size(), 1u);
        EXPECT_EQ(trace.Named("scene_loaded")[0]["level"], c.savedLevel + 1);
        Refresh();
    }
}
}  // namespace
