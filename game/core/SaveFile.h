#pragma once
// The save file: where it lives, first-launch defaults, Deserialize and Serialize.
//
// Safe against crashes and bad files: a save is written to a temporary file that is
// flushed, synced and renamed over the old one, so a crash never leaves half a file; and a save
// that exists but cannot be loaded is kept aside ("SaveData.dat.corrupt-YYYYMMDD-HHMMSS"), never
// overwritten or deleted, and the game goes on with first-launch defaults.
//
// Errors: nothing here throws. Loading reports why a file cannot be used in SaveLoadResult;
// LoadOrCreateSave always returns a usable SaveData; WriteSave returns false (and logs).
#include <functional>
#include <optional>
#include <string>

#include "engine/files/DataFolder.h"
#include "game/core/SaveData.h"

// The game's code names the data folder without the engine's prefix.
using eng::DataFolder;
using eng::SetDataFolderOverride;

// dataFolder + "/SaveData.dat"
std::string SaveFilePath(const std::string& dataFolder);

// The skin-fill draw of first launch (PickWeaponReward(SkinFillReward) of the catalogue): a skin-fill
// weapon not in the record's ownedWeapons, or nullopt when none is left.
using SkinFillPicker = std::function<std::optional<WeaponKey>(const SaveData&)>;

// Deserialize step 2 a-e: level 0, ownedCharacters [Normal], the nine first-launch weapons at
// tier 0 (added one by one, so the list's capacity is 16), the drawn skin-fill weapon (Nokia when
// there is no picker or nothing is left), both switches on, the two ad lists absent.
SaveData FirstLaunchSaveData(const SkinFillPicker& pickSkinFill = {});

// Deserialize step 4: absent weaponsUnlockableByAd / charactersUnlockableByAd become empty lists.
void RepairSaveData(SaveData& data);

struct SaveLoadResult {
    std::optional<SaveData> data;  // the record as the file holds it (no repairs), if it loads
    bool missing = false;          // no file at the path
    std::string error;             // why it does not load
};

// Reads and checks a save file, changing nothing on disk.
SaveLoadResult ReadSaveFile(const std::string& path);

// Serialize: writes the record atomically (see above; `durable` false skips the fsyncs, for
// benchmarks). Traces save_written {level}. False, with a logged line, when it could not.
bool WriteSave(const std::string& path, const SaveData& data, bool durable = true);

// Deserialize: when no file exists, writes first-launch defaults; then in every case reads the
// file back and repairs it. A file that exists but does not load (or whose root is not a
// SaveData) is kept aside, logged in one line and traced as save_quarantined {path} (the path it
// was moved to), and the game starts from first-launch defaults, written to a new file.
SaveData LoadOrCreateSave(const std::string& path, const SkinFillPicker& pickSkinFill = {});
