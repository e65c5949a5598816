/*
 * Looks up weapon records by key, lists keys by reward flag and draws a random reward. The key
 * lists all pass through one filter, RetrieveKeys, which differs only in its predicate. Overloads
 * without a catalogue argument fetch the registry's on each call, while the reward draw works on
 * the catalogue and owned keys it is given.
 */
#include "game/shop/WeaponInfo.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/core/S.h"

void WeaponInfo::Reflect(eng::Fields<WeaponInfo>& f) {
    f.Field("key", &WeaponInfo::key)
        .Field("prize", &WeaponInfo::prize)
        .Field("skinFillReward", &WeaponInfo::skinFillReward)
        .Field("prefabsByTier", &WeaponInfo::prefabsByTier)
        .Field("shopPrefabsByTier", &WeaponInfo::shopPrefabsByTier);
}

namespace {
const std::vector<WeaponInfo>& catalogue() {
    // Static because a reference to it is returned; with no registry catalogue, lookups then give
    // null and lists come back empty.
    static const std::vector<WeaponInfo> empty;
    auto* w = S::Weapons();
    return w ? *w : empty;
}
}  // namespace

// The result points into `c`, so it is valid only while that vector lives and is not reallocated.
// If a key occurs twice, the first record wins.
const WeaponInfo* WeaponInfo::RetrieveInfo(const std::vector<WeaponInfo>& c, WeaponKey weaponKey) {
    for (const WeaponInfo& w : c)
        if (w.key == weaponKey) return &w;
    return nullptr;
}

std::vector<WeaponKey> WeaponInfo::RetrieveKeys(const std::vector<WeaponInfo>& c, bool (*keep)(const WeaponInfo&)) {
    std::vector<WeaponKey> keys;
    for (const WeaponInfo& w : c)
        if (keep(w)) keys.push_back(w.key);
    return keys;
}

const WeaponInfo* WeaponInfo::RetrieveInfo(WeaponKey weaponKey) { return RetrieveInfo(catalogue(), weaponKey); }

std::vector<WeaponKey> WeaponInfo::RetrieveAllKeys() {
    return RetrieveKeys(catalogue(), [](const WeaponInfo&) { return true; });
}
std::vector<WeaponKey> WeaponInfo::RetrievePrizeKeys() {
    return RetrieveKeys(catalogue(), [](const WeaponInfo& w) { return w.prize; });
}
std::vector<WeaponKey> WeaponInfo::RetrieveSkinFillKeys() {
    return RetrieveKeys(catalogue(), [](const WeaponInfo& w) { return w.skinFillReward; });
}
std::vector<WeaponKey> WeaponInfo::RetrieveNonPrizeKeys() {
    // A record with both flags set is in the prize and the skin-fill lists, but not here.
    return RetrieveKeys(catalogue(), [](const WeaponInfo& w) { return !w.prize && !w.skinFillReward; });
}

bool WeaponGroups::IsExplosive(WeaponKey key) {
    return std::find(std::begin(Explosive), std::end(Explosive), key) != std::end(Explosive);
}

RewardPick<WeaponKey> PickWeaponReward(const std::vector<WeaponInfo>& c, const std::vector<WeaponKey>& owned,
                                       WeaponRewardType rewardType) {
    // Any type other than SkinFillReward draws from the prize pool.
    std::vector<WeaponKey> candidates =
        rewardType == WeaponRewardType::SkinFillReward
            ? WeaponInfo::RetrieveKeys(c, [](const WeaponInfo& w) { return w.skinFillReward; })
            : WeaponInfo::RetrieveKeys(c, [](const WeaponInfo& w) { return w.prize; });
    // With a pool of three keys and the second one owned, the first and third remain, in order.
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](WeaponKey k) { return std::find(owned.begin(), owned.end(), k) != owned.end(); }),
                     candidates.end());
    // Anvil is also a real weapon key, so callers must test the flag before using the key.
    // Returning here also keeps the draw below from indexing an empty list.
    if (candidates.empty()) return {WeaponKey::Anvil, true};
    return {candidates[size_t(eng::Random::Range(0, int(candidates.size())))], false};
}
