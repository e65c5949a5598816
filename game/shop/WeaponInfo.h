#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "engine/scene/Template.h"
#include "game/core/Enums.h"
#include "game/shop/RewardPick.h"

// The authored record of one weapon skin: what the game throws at each tier and what the shop shows.
struct WeaponInfo {
    WeaponKey key = WeaponKey::Nokia;
    bool prize = false;
    bool skinFillReward = false;
    std::vector<eng::Template*> prefabsByTier;
    std::vector<eng::Template*> shopPrefabsByTier{nullptr, nullptr, nullptr};

    static void Reflect(eng::Fields<WeaponInfo>& f);

    // Queries over the registry's catalogue, in catalogue order; each list is the caller's own.
    static const WeaponInfo* RetrieveInfo(WeaponKey weaponKey);
    static std::vector<WeaponKey> RetrieveAllKeys();
    static std::vector<WeaponKey> RetrievePrizeKeys();
    static std::vector<WeaponKey> RetrieveSkinFillKeys();
    static std::vector<WeaponKey> RetrieveNonPrizeKeys();

    // The same queries over a given catalogue (what the registry-based ones use).
    static const WeaponInfo* RetrieveInfo(const std::vector<WeaponInfo>& catalogue, WeaponKey weaponKey);
    static std::vector<WeaponKey> RetrieveKeys(const std::vector<WeaponInfo>& catalogue, bool (*keep)(const WeaponInfo&));
};

// Keys that the game itself fixes beside the authored flags.
namespace WeaponGroups {
inline constexpr WeaponKey Starting[] = {WeaponKey::Anvil, WeaponKey::Ball,  WeaponKey::Bomb,
                                         WeaponKey::Boot,  WeaponKey::Brick, WeaponKey::Clock,
                                         WeaponKey::CRT,   WeaponKey::Dynamite, WeaponKey::Fireworks};
inline constexpr WeaponKey Group1[] = {WeaponKey::Grenade, WeaponKey::Hammer,  WeaponKey::Iron,
                                       WeaponKey::Ketchup, WeaponKey::OldPhone, WeaponKey::Plunger,
                                       WeaponKey::Pot,     WeaponKey::Present, WeaponKey::Pumpkin};
inline constexpr WeaponKey Group2[] = {WeaponKey::Spade,   WeaponKey::Stone,      WeaponKey::Tire,
                                       WeaponKey::Toaster, WeaponKey::Torch,      WeaponKey::Utensil,
                                       WeaponKey::Watermelon, WeaponKey::Wrench, WeaponKey::Dumbbell};
inline constexpr WeaponKey Explosive[] = {WeaponKey::Bomb, WeaponKey::Dynamite, WeaponKey::Grenade,
                                          WeaponKey::Barrel, WeaponKey::C4, WeaponKey::HolyGrenade,
                                          WeaponKey::MiniNuke};
bool IsExplosive(WeaponKey key);
}  // namespace WeaponGroups

// An unowned weapon drawn uniformly from the prize or skin-fill pool; (Anvil, true) when none is left.
RewardPick<WeaponKey> PickWeaponReward(const std::vector<WeaponInfo>& catalogue,
                                       const std::vector<WeaponKey>& owned, WeaponRewardType rewardType);
