/*
 * Loads, repairs and writes the player's save. LoadOrCreateSave is the way in at start: it reads
 * the file, moves one that does not load aside, writes and rereads first-launch defaults when
 * there is none, and repairs the result. ReadSaveFile and WriteSave pass the record through
 * unchanged, so repairs exist only in memory until the next write.
 */
#include "game/core/SaveFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/files/Files.h"
#include "game/core/SaveDataNrbf.h"

std::string SaveFilePath(const std::string& dataFolder) { return dataFolder + "/SaveData.dat"; }

// Also used by RepairSaveData to replace a null weapon list, so a change here affects existing
// saves as well as new ones.
std::vector<OwnedWeapon> FirstLaunchWeapons() {
    std::vector<OwnedWeapon> out;
    for (WeaponKey k : {WeaponKey::Anvil, WeaponKey::Ball, WeaponKey::Bomb, WeaponKey::Boot, WeaponKey::Brick,
                        WeaponKey::Clock, WeaponKey::CRT, WeaponKey::Dynamite, WeaponKey::Fireworks})
        out.push_back(OwnedWeapon{k, 0});
    return out;
}

SaveData FirstLaunchSaveData(const SkinFillPicker& pickSkinFill) {
    SaveData s;
    s.ownedCharacters = eng::NetList<CharacterKey>();
    s.ownedCharacters.Add(CharacterKey::Normal);
    s.ownedWeapons = eng::NetList<OwnedWeapon>();
    // Added singly because the list's capacity is saved too, as the length of its array.
    for (const OwnedWeapon& w : FirstLaunchWeapons()) s.ownedWeapons.Add(w);
    // pickNewSkinFillReward: the bar restarts and a weapon not yet owned is promised.
    s.skinProgress = 0;
    // The picker looks at the weapons already owned, so it must run after the loop above. Without
    // a picker or a result, skinRewardWeapon keeps the default of SaveData.
    if (pickSkinFill)
        if (std::optional<WeaponKey> k = pickSkinFill(s)) s.skinRewardWeapon = *k;
    s.hapticEnabled = true;
    s.soundEnabled = true;
    return s;
}

// Works in place and in a fixed order: null lists first, then null slots, then the ranges of what
// remains.
std::vector<std::string> RepairSaveData(SaveData& data) {
    std::vector<std::string> repairs;
    if (!data.weaponsUnlockableByAd) data.weaponsUnlockableByAd.emplace();
    if (!data.charactersUnlockableByAd) data.charactersUnlockableByAd.emplace();
    if (data.nulls.ownedCharacters) {
        data.ownedCharacters = eng::NetList<CharacterKey>();
        data.ownedCharacters.Add(CharacterKey::Normal);
        repairs.push_back("a null ownedCharacters becomes [Normal]");
    }
    if (data.nulls.ownedWeapons) {
        data.ownedWeapons = eng::NetList<OwnedWeapon>();
        for (const OwnedWeapon& w : FirstLaunchWeapons()) data.ownedWeapons.Add(w);
        repairs.push_back("a null ownedWeapons becomes the nine starting weapons");
    }
    const std::vector<int32_t>& slots = data.nulls.ownedWeaponSlots;
    // Goes from the highest index down, because removing an element shifts those after it. With
    // slots 1 and 3 of five, 3 goes first and 1 second; upwards, index 3 would by then hold the
    // former element 4.
    for (auto it = slots.rbegin(); it != slots.rend(); ++it)
        if (*it >= 0 && *it < data.ownedWeapons.Count()) data.ownedWeapons.RemoveAt(*it);
    if (!slots.empty()) repairs.push_back(std::to_string(slots.size()) + " null ownedWeapons slot(s) dropped");
    // Must come after the last use of slots, which refers into this struct. Left set, the flags
    // would make the next save write the repaired lists as null and leave out weapons at the old
    // indices.
    data.nulls = {};

    // Reports only real changes: a chestKeyCount of 7 is set to 3 and noted as "chestKeyCount 7
    // becomes 3".
    auto clampInt = [&](int32_t& v, int32_t lo, int32_t hi, const std::string& what) {
        const int32_t c = std::clamp(v, lo, hi);
        if (c != v) repairs.push_back(what + " " + std::to_string(v) + " becomes " + std::to_string(c));
        v = c;
    };
    // The upper bound is the type's own maximum, so only negative levels change.
    clampInt(data.level, 0, std::numeric_limits<int32_t>::max(), "level");
    clampInt(data.chestKeyCount, 0, kMaxChestKeys, "chestKeyCount");
    for (OwnedWeapon& w : data.ownedWeapons) clampInt(w.tier, 0, kMaxWeaponTier, "a weapon tier");
    // A number that is no number plays as none.
    if (!std::isfinite(data.interstitialCounter)) {
        repairs.push_back("interstitialCounter " + std::to_string(data.interstitialCounter) + " becomes 0");
        data.interstitialCounter = 0.0f;
    }
    if (!std::isfinite(data.skinProgress)) {
        repairs.push_back("skinProgress " + std::to_string(data.skinProgress) + " becomes 0");
        data.skinProgress = 0.0f;
    }
    return repairs;
}

// Has three outcomes that callers must tell apart: data set, missing set, or neither, which means
// that something is there but does not load.
SaveLoadResult ReadSaveFile(const std::string& path) {
    SaveLoadResult r;
    if (!eng::Files::Exists(path)) {
        r.missing = true;
        r.error = "no file '" + path + "'";
        return r;
    }
    std::string error;
    auto bytes = eng::Files::ReadAll(path, &error, kMaxSaveFileBytes);
    if (!bytes) {
        r.error = error;
        return r;
    }
    try {
        // If this throws, r.data stays empty, and that is how failure is recognised.
        r.data = SaveDataFromBytes(*bytes);
    } catch (const SaveDataError& e) {
        r.error = e.what();
    }
    return r;
}

// Writes the record as it stands, null flags included, without repairing it.
bool WriteSave(const std::string& path, const SaveData& data, bool durable) {
    std::string error;
    if (!eng::Files::WriteAtomically(path, SaveDataToBytes(data), durable, &error)) {
        eng::Log::Error("save file not written: " + error);
        return false;
    }
    eng::Trace::Event("save_written", {{"level", data.level}});
    return true;
}

SaveData LoadOrCreateSave(const std::string& path, const SkinFillPicker& pickSkinFill) {
    eng::Files::RemoveStaleTemporaries(path);
    SaveLoadResult r = ReadSaveFile(path);
    // Only for a file that exists but does not load; a missing one goes straight to the defaults
    // below.
    if (!r.data && !r.missing) {
        std::string error;
        std::optional<std::string> aside = eng::Files::KeepAside(path, "corrupt", &error);
        if (!aside) {
            // Never overwrite a save we could not read: play on defaults without writing.
            eng::Log::Error("save file cannot be loaded (" + r.error + ") nor moved aside (" + error +
                            "); starting from first-launch defaults without saving over it");
            SaveData fresh = FirstLaunchSaveData(pickSkinFill);
            // Fills in the two ad lists, which the normal path gets from the repair at the end.
            RepairSaveData(fresh);
            return fresh;
        }
        eng::Log::Warn("save file cannot be loaded (" + r.error + "); kept aside as '" + *aside +
                       "', starting from first-launch defaults");
        eng::Trace::Event("save_quarantined", {{"path", *aside}});
        // The old file has left the path, so the state is reset and the code below treats this as
        // a first launch.
        r = SaveLoadResult{};
        r.missing = true;
    }
    if (r.missing) {
        SaveData fresh = FirstLaunchSaveData(pickSkinFill);
        // The result can be ignored: if the write failed, the read below finds no data and fresh
        // is used instead.
        WriteSave(path, fresh);
        // Deserialize reads the file back in every case, also right after creating it.
        r = ReadSaveFile(path);
        if (!r.data) {
            eng::Log::Error("new save file does not read back (" + r.error + "); playing on first-launch defaults");
            r.data = std::move(fresh);
        }
    }
    // On every path to this point r.data holds a record: loaded, read back or fresh.
    RepairSaveData(*r.data);
    return std::move(*r.data);
}
