/*
 * Describes the character skins to the reflection system and answers questions about the
 * catalogue. The static queries read the scene's catalogue through sets(), while the free
 * functions take the sets as an argument; both share the same two search loops. The reward draw
 * builds a pool, removes what is owned and picks one of the rest.
 */
#include "game/shop/CharacterInfo.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "game/core/S.h"

void CharacterInfo::Reflect(eng::Fields<CharacterInfo>& f) {
    f.Field("notImplemented", &CharacterInfo::notImplemented)
        .Field("respawnable", &CharacterInfo::respawnable)
        .Field("prize", &CharacterInfo::prize)
        .Field("key", &CharacterInfo::key)
        .Field("inGamePrefab", &CharacterInfo::inGamePrefab)
        .Field("shopPrefab", &CharacterInfo::shopPrefab)
        .Field("hats", &CharacterInfo::hats)
        .Field("mesh", &CharacterInfo::mesh);
}

void CharacterShopSet::Reflect(eng::Fields<CharacterShopSet>& f) { f.Field("characters", &CharacterShopSet::characters); }

namespace {
// Returns a reference, so the fallback must be static. Without a catalogue the queries see no sets
// and give null or an empty list.
const std::vector<CharacterShopSet>& sets() {
    static const std::vector<CharacterShopSet> empty;
    auto* c = S::Characters();
    return c ? *c : empty;
}
}  // namespace

// The first match in set order wins, so a second record with the same key is never found. The
// pointer leads into the given sets and is good only while they stay unchanged.
const CharacterInfo* RetrieveCharacterInfo(const std::vector<CharacterShopSet>& s, CharacterKey key) {
    for (const CharacterShopSet& set : s)
        for (const CharacterInfo& c : set.characters)
            if (c.key == key) return &c;
    return nullptr;
}

// Keys come out in catalogue order, and repeated ones are kept. The filter is a plain function
// pointer, so a lambda passed here cannot capture anything.
std::vector<CharacterKey> RetrieveCharacterKeys(const std::vector<CharacterShopSet>& s,
                                                bool (*keep)(const CharacterInfo&)) {
    std::vector<CharacterKey> keys;
    for (const CharacterShopSet& set : s)
        for (const CharacterInfo& c : set.characters)
            if (keep(c)) keys.push_back(c.key);
    return keys;
}

const CharacterInfo* CharacterInfo::RetrieveInfo(CharacterKey k) { return RetrieveCharacterInfo(sets(), k); }
std::vector<CharacterKey> CharacterInfo::RetrieveAllKeys() {
    return RetrieveCharacterKeys(sets(), [](const CharacterInfo&) { return true; });
}
std::vector<CharacterKey> CharacterInfo::RetrieveAllImplementedKeys() {
    return RetrieveCharacterKeys(sets(), [](const CharacterInfo& c) { return !c.notImplemented; });
}
std::vector<CharacterKey> CharacterInfo::RetrievePrizeKeys() {
    return RetrieveCharacterKeys(sets(), [](const CharacterInfo& c) { return c.prize && !c.notImplemented; });
}
std::vector<CharacterKey> CharacterInfo::RetrieveNonPrizeKeys() {
    return RetrieveCharacterKeys(sets(), [](const CharacterInfo& c) { return !c.prize && !c.notImplemented; });
}

RewardPick<CharacterKey> PickCharacterReward(const std::vector<CharacterShopSet>& s,
                                             const std::vector<CharacterKey>& owned, bool pickPrizeKeys) {
    std::vector<CharacterKey> candidates =
        pickPrizeKeys ? RetrieveCharacterKeys(s, [](const CharacterInfo& c) { return c.prize && !c.notImplemented; })
                      : RetrieveCharacterKeys(s, [](const CharacterInfo& c) { return !c.prize && !c.notImplemented; });
    // With candidates A, B, C and B owned, A and C remain.
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](CharacterKey k) { return std::find(owned.begin(), owned.end(), k) != owned.end(); }),
                     candidates.end());
    // Must come before the draw, which needs at least one candidate.
    if (candidates.empty()) return {CharacterKey::Normal, true};
    // Relies on Range leaving out its upper bound: two candidates give index 0 or 1. A key listed
    // twice takes two places in the draw.
    return {candidates[size_t(eng::Random::Range(0, int(candidates.size())))], false};
}
