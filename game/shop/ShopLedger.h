#pragma once
#include <functional>
#include <vector>

#include "engine/sequence/Sequence.h"
#include "game/core/Enums.h"
#include "game/core/SaveData.h"

// What the shop reads from and asks of the ledger (GameLogic) and the advertisements (Ads),
// in one place. Every grant records, counts, pays, refreshes the coin labels and writes the save.
namespace ShopLedger {
int Coins();
int CharacterPrice();
int WeaponPrice();
bool OwnsCharacter(CharacterKey key);
// The first owned entry of the key, if any.
const OwnedWeapon* OwnedWeaponEntry(WeaponKey key);
WeaponKey SkinFillTarget();
std::vector<CharacterKey> OwnedCharacters();

void AddCharacterSkin(CharacterKey key, int price);
void AddWeaponSkin(WeaponKey key, int price);
void AddWeaponUpgrade(WeaponKey key, int price);

// The guarded rewarded request of the level-end screens; RewardGranted tells whether the
// advertisement just requested paid out.
eng::Sequence ShowRewardedAd();
bool RewardGranted();
// A rewarded advertisement is playing (its buttons stay dead meanwhile).
bool AdvertisementPlaying();

// Where rewarded advertisements come from; empty functions restore the game's own.
struct RewardedAdSource {
    std::function<eng::Sequence()> show;
    std::function<bool()> granted;
};
void SetRewardedAdSource(RewardedAdSource source);
}  // namespace ShopLedger
