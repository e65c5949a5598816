#pragma once
// A level scene made from JSON and loaded by name, the way the game loads its own: a registry object
// (S, StaticMethods, GameLogic) last, and before it on request a player, a small HUD (darkener,
// settings toggles, progress bar) and a room builder whose tiny room data emits `room_built` for
// every kind and every tutorial level. Because the scene has a name, LoadNewLevel's reload really
// replaces it and a fresh GameLogic reads the save file back.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/core/SaveData.h"
#include "tests/game/play/PlayFixture.h"

namespace eng {
class Texture;
}
class InGameUI;
class Player;

// What the level is started with.
struct Launch {
    std::optional<int> savedLevel = 0;  // nullopt: no save file, a first launch
    float interstitialCounter = 0.0f;
    int coins = 0;
    int keys = 0;
    float secondsToWait = 0.0f;
    bool player = true;
    bool hud = true;
    bool spawner = true;
    bool debugMenu = false;  // the HUD's developer-menu node (hidden) and the player's camera
    int textureSets = 4;
    nlohmann::json weapons = nlohmann::json::array();  // catalogue records as authored
};

class CoreFixture : public PlayFixture {
protected:
    static constexpr int kTextureSlots = 5;  // ceiling, wall, floor, furniture palette, room palette
    static constexpr const char* kSceneName = "core-test";

    CoreFixture();
    ~CoreFixture() override;

    // Writes the save for `launch` (unless it is a first launch), loads the scene and picks up the
    // registry's managers. Earlier scenes are replaced; earlier trace lines are kept.
    void StartLevel(const Launch& launch);
    // The managers of the scene loaded last (a reload replaces them): `s`, `logic`, `player`, `ui`.
    void Refresh();

    // The save file as it is on disk now.
    SaveData FileSave() const;
    void RemoveSaveFile() const;

    eng::Texture* TextureOf(int set, int slot) const;
    eng::Material* SharedMaterial(const std::string& field) const;

    Player* player = nullptr;
    InGameUI* ui = nullptr;
};
