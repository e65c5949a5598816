#include "game/shop/ShopLedger.h"

#include <algorithm>

#include "game/core/GameLogic.h"
#include "game/core/S.h"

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

const OwnedWeapon* OwnedWeaponEntry(WeaponKey key) {
    GameLogic* g = logic();
    if (!g) return nullptr;
    for (const OwnedWeapon& w : g->OwnedWeapons())
        if (w.key == key) return &w;
    return nullptr;
}

// ---- interim: until the ledger's operations land, the same steps on the loaded record ----
int CharacterPrice() { return logic() ? logic()->BaseCharacterPrice + 1000 * logic()->saveData.charactersPurchasedByCoins : 0; }
int WeaponPrice() { return logic() ? logic()->BaseWeaponPrice + 75 * logic()->saveData.weaponsPurchasedByCoins : 0; }
WeaponKey SkinFillTarget() { return logic() ? logic()->SkinFillKey() : WeaponKey::Nokia; }

void AddCharacterSkin(CharacterKey key, int price) {
    GameLogic* g = logic();
    if (!g) return;
    g->saveData.charactersPurchasedByCoins += 1;
    g->saveData.ownedCharacters.push_back(key);
    g->saveData.coins -= price;
    g->Serialize();
}
void AddWeaponSkin(WeaponKey key, int price) {
    GameLogic* g = logic();
    if (!g) return;
    g->saveData.ownedWeapons.push_back(OwnedWeapon{key, 0});
    if (price > 0) g->saveData.weaponsPurchasedByCoins += 1;
    g->saveData.coins -= price;
    g->Serialize();
}
void AddWeaponUpgrade(WeaponKey key, int price) {
    GameLogic* g = logic();
    if (!g) return;
    for (OwnedWeapon& w : g->saveData.ownedWeapons)
        if (w.key == key) w.tier += 1;
    if (price > 0) g->saveData.weaponsPurchasedByCoins += 1;
    g->saveData.coins -= price;
    g->Serialize();
}
static bool granted = false;
eng::Sequence ShowRewardedAd() {
    granted = false;
    co_return;
}
bool RewardGranted() { return granted; }

}  // namespace ShopLedger
