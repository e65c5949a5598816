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
#include <vector>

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

// The nine first-launch weapons at tier 0, in order.
std::vector<OwnedWeapon> FirstLaunchWeapons();

// The most chest keys a record holds (three open the chest room) and the highest upgrade tier.
inline constexpr int32_t kMaxChestKeys = 3;
inline constexpr int32_t kMaxWeaponTier = 2;

// Turns a record as a file holds it into one the game can play; returns what it changed, in
// words (the two absent ad lists becoming empty are not listed: every older file has them):
// - absent weaponsUnlockableByAd / charactersUnlockableByAd become empty lists;
// - a null ownedCharacters becomes [Normal], a null ownedWeapons the nine starting weapons, null
//   slots of ownedWeapons are dropped;
// - level is raised to 0 at least, chestKeyCount clamped to 0-3, each weapon tier to 0-2;
// - a NaN or infinite interstitialCounter or skinProgress becomes 0.
// Enumeration values the game does not know stay as they are (kept in the file): lists skip them
// where they are used, and an unknown room kind builds what a missing one does.
std::vector<std::string> RepairSaveData(SaveData& data);

// A save file is a few hundred bytes; anything larger than this is not one and is never read.
inline constexpr uint64_t kMaxSaveFileBytes = 1u << 20;

struct SaveLoadResult {
    std::optional<SaveData> data;  // the record as the file holds it (no repairs), if it loads
    bool missing = false;          // no file at the path
    std::string error;             // why it does not load
};

// Reads and checks a save file, changing nothing on disk. A path that is not a regular file, or a
// file larger than kMaxSaveFileBytes, does not load.
SaveLoadResult ReadSaveFile(const std::string& path);

// Serialize: writes the record atomically (see above; `durable` false skips the fsyncs, for
// benchmarks). Traces save_written {level}. False, with a logged line, when it could not.
bool WriteSave(const std::string& path, const SaveData& data, bool durable = true);

// Deserialize: when no file exists, writes first-launch defaults; then in every case reads the
// file back and repairs it. A file that exists but does not load (or whose root is not a
// SaveData) is kept aside, logged in one line and traced as save_quarantined {path} (the path it
// was moved to), and the game starts from first-launch defaults, written to a new file.
SaveData LoadOrCreateSave(const std::string& path, const SkinFillPicker& pickSkinFill = {});
