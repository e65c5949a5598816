#include "game/core/SaveFile.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/files/Files.h"
#include "game/core/SaveDataNrbf.h"

std::string SaveFilePath(const std::string& dataFolder) { return dataFolder + "/SaveData.dat"; }

SaveData FirstLaunchSaveData(const SkinFillPicker& pickSkinFill) {
    SaveData s;
    s.ownedCharacters = eng::NetList<CharacterKey>();
    s.ownedCharacters.Add(CharacterKey::Normal);
    s.ownedWeapons = eng::NetList<OwnedWeapon>();
    for (WeaponKey k : {WeaponKey::Anvil, WeaponKey::Ball, WeaponKey::Bomb, WeaponKey::Boot, WeaponKey::Brick,
                        WeaponKey::Clock, WeaponKey::CRT, WeaponKey::Dynamite, WeaponKey::Fireworks})
        s.ownedWeapons.Add(OwnedWeapon{k, 0});
    // pickNewSkinFillReward: the bar restarts and a weapon not yet owned is promised.
    s.skinProgress = 0;
    if (pickSkinFill)
        if (std::optional<WeaponKey> k = pickSkinFill(s)) s.skinRewardWeapon = *k;
    s.hapticEnabled = true;
    s.soundEnabled = true;
    return s;
}

void RepairSaveData(SaveData& data) {
    if (!data.weaponsUnlockableByAd) data.weaponsUnlockableByAd.emplace();
    if (!data.charactersUnlockableByAd) data.charactersUnlockableByAd.emplace();
}

SaveLoadResult ReadSaveFile(const std::string& path) {
    SaveLoadResult r;
    if (!eng::Files::Exists(path)) {
        r.missing = true;
        r.error = "no file '" + path + "'";
        return r;
    }
    std::string error;
    auto bytes = eng::Files::ReadAll(path, &error);
    if (!bytes) {
        r.error = error;
        return r;
    }
    try {
        r.data = SaveDataFromBytes(*bytes);
    } catch (const SaveDataError& e) {
        r.error = e.what();
    }
    return r;
}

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
    if (!r.data && !r.missing) {
        std::string error;
        std::optional<std::string> aside = eng::Files::KeepAside(path, "corrupt", &error);
        if (!aside) {
            // Never overwrite a save we could not read: play on defaults without writing.
            eng::Log::Error("save file cannot be loaded (" + r.error + ") nor moved aside (" + error +
                            "); starting from first-launch defaults without saving over it");
            SaveData fresh = FirstLaunchSaveData(pickSkinFill);
            RepairSaveData(fresh);
            return fresh;
        }
        eng::Log::Warn("save file cannot be loaded (" + r.error + "); kept aside as '" + *aside +
                       "', starting from first-launch defaults");
        eng::Trace::Event("save_quarantined", {{"path", *aside}});
        r = SaveLoadResult{};
        r.missing = true;
    }
    if (r.missing) {
        SaveData fresh = FirstLaunchSaveData(pickSkinFill);
        WriteSave(path, fresh);
        // Deserialize reads the file back in every case, also right after creating it.
        r = ReadSaveFile(path);
        if (!r.data) {
            eng::Log::Error("new save file does not read back (" + r.error + "); playing on first-launch defaults");
            r.data = std::move(fresh);
        }
    }
    RepairSaveData(*r.data);
    return std::move(*r.data);
}
