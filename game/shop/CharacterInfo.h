#pragma once
#include <vector>

#include "engine/scene/Template.h"
#include "game/core/Enums.h"
#include "game/shop/RewardPick.h"

namespace eng {
class Mesh;
}

// The authored record of one character skin.
struct CharacterInfo {
    bool notImplemented = false;
    bool respawnable = false;
    bool prize = false;
    CharacterKey key = CharacterKey::Normal;
    eng::Template* inGamePrefab = nullptr;
    eng::Template* shopPrefab = nullptr;
    std::vector<eng::Template*> hats;
    eng::Mesh* mesh = nullptr;

    static void Reflect(eng::Fields<CharacterInfo>& f);

    static const CharacterInfo* RetrieveInfo(CharacterKey characterKey);
    static std::vector<CharacterKey> RetrieveAllKeys();
    static std::vector<CharacterKey> RetrieveAllImplementedKeys();
    static std::vector<CharacterKey> RetrievePrizeKeys();
    static std::vector<CharacterKey> RetrieveNonPrizeKeys();
};

// Six records, one shop page.
struct CharacterShopSet {
    std::vector<CharacterInfo> characters = std::vector<CharacterInfo>(6);
    static void Reflect(eng::Fields<CharacterShopSet>& f);
};

namespace CharacterGroups {
inline constexpr CharacterKey Group1[] = {CharacterKey::Robber, CharacterKey::Boss, CharacterKey::Hipster,
                                          CharacterKey::Pimp};
inline constexpr CharacterKey Group2[] = {CharacterKey::Deadpool, CharacterKey::Batman, CharacterKey::CaptainAmerica,
                                          CharacterKey::Hogman, CharacterKey::Cyclops, CharacterKey::Thor};
}  // namespace CharacterGroups

// Catalogue queries over given sets (the registry-based ones above use the scene's catalogue).
const CharacterInfo* RetrieveCharacterInfo(const std::vector<CharacterShopSet>& sets, CharacterKey key);
std::vector<CharacterKey> RetrieveCharacterKeys(const std::vector<CharacterShopSet>& sets,
                                                bool (*keep)(const CharacterInfo&));

// An unowned character from the prize or the non-prize pool; (Normal, true) when none is left.
RewardPick<CharacterKey> PickCharacterReward(const std::vector<CharacterShopSet>& sets,
                                        const std::vector<CharacterKey>& owned, bool pickPrizeKeys);
