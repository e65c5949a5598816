#pragma once
// The developer menu's own record and file: the room it builds (a layout of a kind, or a showcase
// room by name), the texture set, the zoom and grey-out sliders. Kept apart from the player's save
// in "DebugSaveData.dat", an MS-NRBF stream of the DebugSaveData class in the game's library,
// written atomically like the save.
//
// Errors: nothing here throws. A file that cannot be read is kept aside like an unreadable save and
// the menu starts from the defaults; values that name nothing that exists (a room kind, a layout,
// a texture set) fall back to their defaults with a log line.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/core/Enums.h"

struct DebugSaveData {
    RoomType roomType = RoomType::Bedroom;  // kind of a layout room
    int32_t roomIndex = 0;                  // layout index of a layout room
    float zoomValue = 0.5f;                 // zoom slider, 0 close ... 1 far
    float grayscaleValue = 0.0f;            // grey-out slider
    int32_t colorSet = 0;                   // texture set index
    bool spawnCharacterRoom = false;        // stored, not used
    bool gameLayoutEnabled = false;         // the in-game camera layout instead of the zoom
    std::optional<std::string> customRoomName = std::string("None");  // a showcase room, "None", or null as stored

    bool operator==(const DebugSaveData&) const = default;
};

// dataFolder + "/DebugSaveData.dat"
std::string DebugSaveFilePath(const std::string& dataFolder);

std::vector<uint8_t> DebugSaveDataToBytes(const DebugSaveData& data);
// The record of a stream, every value as stored; throws SaveDataError (SaveDataNrbf.h).
DebugSaveData DebugSaveDataFromBytes(std::span<const uint8_t> bytes);

// Serialize: atomically; traces debug_menu {action: "saved"}. False, with a log line, on failure.
bool WriteDebugSave(const std::string& path, const DebugSaveData& data);
// Deserialize: a missing file is created with the defaults; an unreadable one (or one that is not
// a regular file, or larger than any save) is kept aside and the defaults are written anew.
DebugSaveData LoadOrCreateDebugSave(const std::string& path);

// What exists to choose from: layouts per room kind, texture sets.
struct DebugChoices {
    std::function<int(RoomType)> layoutsOf;  // number of layouts of a kind (0 for a kind without rooms)
    int textureSets = 0;
};
// Puts every value that names nothing that exists back to its default, one log line each; returns
// those lines. Null name and non-finite sliders count too; sliders are clamped to 0-1.
std::vector<std::string> CheckDebugSaveData(DebugSaveData& data, const DebugChoices& choices);
