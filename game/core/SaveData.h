#pragma once
// The persistent player record. Fields in declaration order, which is also the order
// of the members in the save file. Lists are eng::NetList so that they carry the capacity and
// modification counter that the file records, in .NET's List<T> layout.
//
// A record read from a file holds every value as the file stores it: enumeration values the game
// does not know (a file from a later version), extreme numbers, and, in `nulls`, null lists and
// null list slots. RepairSaveData (SaveFile.h) turns it into a record the game can play.
#include <cstdint>
#include <optional>
#include <vector>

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

    // What the file held as null where the game needs a value: kept, so that a record read and
    // written back unchanged is the same stream. Always empty in a repaired record.
    struct Nulls {
        bool ownedCharacters = false;  // the list is a null reference (ownedCharacters is empty)
        bool ownedWeapons = false;     // likewise (ownedWeapons is empty)
        // Indices of null elements of ownedWeapons, ascending; the list holds a default entry there.
        std::vector<int32_t> ownedWeaponSlots;
        bool operator==(const Nulls&) const = default;
        bool Any() const { return ownedCharacters || ownedWeapons || !ownedWeaponSlots.empty(); }
    } nulls;

    // Field by field; floats compare as numbers (NaN unequal, -0 equal to 0); lists by elements.
    bool operator==(const SaveData&) const = default;
};
