/*
 * Forwards the shop's questions and grants to the game logic, and its rewarded advertisements to
 * Ads or to a replacement source. Without a game logic the reads give zero, nothing or a default
 * key, and the grants do nothing. For advertisements the order matters: ShowRewardedAd comes
 * first, then RewardGranted reads how that request ended.
 */
#include "game/shop/ShopLedger.h"

#include <algorithm>

#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/services/Ads.h"

namespace ShopLedger {

namespace {
GameLogic* logic() { return S::GameLogic(); }
}  // namespace

int Coins() { return logic() ? logic()->Coins() : 0; }

std::vector<CharacterKey> OwnedCharacters() {
    std::vector<CharacterKey> out;
    if (GameLogic* g = logic())
        for (CharacterKey k : g->OwnedCharacters()) out.push_back(k);
    return out;
}

bool OwnsCharacter(CharacterKey key) {
    GameLogic* g = logic();
    if (!g) return false;
    const auto& owned = g->OwnedCharacters();
    return std::find(owned.begin(), owned.end(), key) != owned.end();
}

// Hands out the address of the list element itself, not a copy, so read it at once, before a grant
// can change the list.
const OwnedWeapon* OwnedWeaponEntry(WeaponKey key) {
    GameLogic* g = logic();
    if (!g) return nullptr;
    for (const OwnedWeapon& w : g->OwnedWeapons())
        if (w.key == key) return &w;
    return nullptr;
}

int CharacterPrice() { return logic() ? logic()->CharacterPrice() : 0; }
int WeaponPrice() { return logic() ? logic()->WeaponPrice() : 0; }
WeaponKey SkinFillTarget() { return logic() ? logic()->SkinFillRewardKey() : WeaponKey::Nokia; }

void AddCharacterSkin(CharacterKey key, int price) {
    if (GameLogic* g = logic()) g->AddCharacterSkin(key, price);
}
void AddWeaponSkin(WeaponKey key, int price) {
    if (GameLogic* g = logic()) g->AddWeaponSkin(key, price);
}
void AddWeaponUpgrade(WeaponKey key, int price) {
    if (GameLogic* g = logic()) g->AddWeaponUpgrade(key, price);
}

namespace {
RewardedAdSource& source() {
    static RewardedAdSource s;
    return s;
}
// The shop's last request through the guarded rewarded request of Ads: its own outcome, so an
// earlier advertisement's reward never pays for this one.
RewardedAdResult lastRequest;
}  // namespace

eng::Sequence ShowRewardedAd() {
    if (source().show) return source().show();
    // Cleared before the request, and kept outside the function so that RewardGranted can read it
    // afterwards.
    lastRequest = RewardedAdResult{};
    return Ads::ShowRewardedAd(&lastRequest);
}
bool RewardGranted() { return source().granted ? source().granted() : lastRequest.Rewarded(); }
// With a replacement show function this is false, whatever Ads is doing.
bool AdvertisementPlaying() { return !source().show && Ads::RewardedAdBusy(); }
void SetRewardedAdSource(RewardedAdSource s) { source() = std::move(s); }

}  // namespace ShopLedger
