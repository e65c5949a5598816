#pragma once
// The persistent player record. Fields in declaration order, which is also the order
// of the members in the save file. Lists are eng::NetList so that they carry the capacity and
// modification counter that the file records, as the game's C# List<T> did.
#include <cstdint>
#include <optional>

#include "engine/files/NetList.h"
#include "game/core/Enums.h"

// An owned weapon skin and its upgrade tier (0 when acquired, +1 per upgrade).
struct OwnedWeapon {
    WeaponKey key = WeaponKey::Nokia;
    int32_t tier = 0;
    bool operator==(const OwnedWeapon&) const = default;
};

struct SaveData {
    int32_t level = 0;                     // current level, 0-based
    RoomType roomType = RoomType::Bedroom;  // stored, not used
    int32_t roomIndex = 0;                 // stored, not used
    float interstitialCounter = 0;         // play time in seconds since the last interstitial
    int32_t chestKeyCount = 0;             // 0-3
    float skinProgress = 0;                // percent, 0-100
    eng::NetList<CharacterKey> ownedCharacters;
    eng::NetList<OwnedWeapon> ownedWeapons;
    int32_t coins = 0;
    WeaponKey skinRewardWeapon = WeaponKey::Nokia;  // promised by the skin-progress bar
    // Absent (no list) in first-launch and older files; Deserialize replaces absent by empty.
    std::optional<eng::NetList<WeaponKey>> weaponsUnlockableByAd;
    std::optional<eng::NetList<CharacterKey>> charactersUnlockableByAd;
    int32_t weaponsPurchasedByCoins = 0;
    int32_t charactersPurchasedByCoins = 0;
    CharacterKey recentBoughtCharacter = CharacterKey::Normal;
    bool replaceCharacterSkin = false;
    bool hapticEnabled = false;
    bool soundEnabled = false;

    // Field by field; floats compare as numbers (NaN unequal, -0 equal to 0); lists by elements.
    bool operator==(const SaveData&) const = default;
};
