// The ledger of GameLogic: prices, shop payments and every reward. The reward screens, the chest
// keys in the room and the shop decide what the player gets; only these operations change the
// player's wealth. Shop payments write the file at once, rewards reach it when the level is left.
#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/shop/SkinShop.h"
#include "game/shop/WeaponInfo.h"
#include "game/throwing/Player.h"
#include "game/ui/InGameUI.h"

namespace {
const char* weaponName(WeaponKey k) { return eng::EnumName(k); }
const char* characterName(CharacterKey k) { return eng::EnumName(k); }

void traceCoins(const char* why, int amount, int total) {
    eng::Trace::Event("ledger", {{"op", why}, {"coins", amount}, {"total", total}});
}
}  // namespace

// ----- the record -----

eng::NetList<WeaponKey>& GameLogic::WeaponsUnlockableByAd() {
    if (!saveData.weaponsUnlockableByAd) saveData.weaponsUnlockableByAd.emplace();
    return *saveData.weaponsUnlockableByAd;
}

eng::NetList<CharacterKey>& GameLogic::CharactersUnlockableByAd() {
    if (!saveData.charactersUnlockableByAd) saveData.charactersUnlockableByAd.emplace();
    return *saveData.charactersUnlockableByAd;
}

bool GameLogic::OwnsWeapon(WeaponKey key) const {
    for (const OwnedWeapon& w : saveData.ownedWeapons)
        if (w.key == key) return true;
    return false;
}

bool GameLogic::OwnsCharacter(CharacterKey key) const {
    for (CharacterKey c : saveData.ownedCharacters)
        if (c == key) return true;
    return false;
}

int GameLogic::AdditionalCoinsFromChestRoom() const { return 40 * eng::Random::Range(0, 4); }

// ----- shop payments -----

void GameLogic::AddCharacterSkin(CharacterKey key, int price) {
    // Every unlock raises the next character price, also one paid with an advertisement.
    saveData.charactersPurchasedByCoins += 1;
    saveData.ownedCharacters.push_back(key);
    eng::Trace::Event("ledger", {{"op", "character_skin"}, {"key", characterName(key)}, {"price", price}});
    payForSkin(price);
    playShopUpgrade();
}

void GameLogic::AddWeaponSkin(WeaponKey key, int price) {
    addWeaponSkin(key);
    if (price > 0) saveData.weaponsPurchasedByCoins += 1;
    eng::Trace::Event("ledger", {{"op", "weapon_skin"}, {"key", weaponName(key)}, {"price", price}});
    payForSkin(price);
    playShopUpgrade();
}

void GameLogic::AddWeaponUpgrade(WeaponKey key, int price) {
    addWeaponUpgrade(key);
    if (price > 0) saveData.weaponsPurchasedByCoins += 1;
    eng::Trace::Event("ledger", {{"op", "weapon_upgrade"}, {"key", weaponName(key)}, {"price", price}});
    payForSkin(price);
    playShopUpgrade();
}

void GameLogic::addWeaponSkin(WeaponKey key) {
    saveData.ownedWeapons.push_back(OwnedWeapon{key, 0});
    WeaponsUnlockableByAd().Remove(key);
    if (Player* player = S::Player()) player->RefreshWeaponList();
}

void GameLogic::addWeaponUpgrade(WeaponKey key) {
    // Every matching entry, not only the first. The entries are objects of their own in the file,
    // so raising a tier changes the entry, not the list (its modification counter stays).
    for (OwnedWeapon& w : saveData.ownedWeapons)
        if (w.key == key) w.tier += 1;
    if (Player* player = S::Player()) player->RefreshWeaponList();
}

void GameLogic::payForSkin(int price) {
    // The shop checks the balance before it asks; the ledger does not compare.
    saveData.coins -= price;
    traceCoins("pay", -price, saveData.coins);
    updateShopCoinText();
    Serialize();
}

// The shop's coin labels and its unlock effect, through the registry.
void GameLogic::updateShopCoinText() {
    if (SkinShop* shop = S::SkinShop()) shop->UpdateCoinText();
}
void GameLogic::playShopUpgrade() {
    if (SkinShop* shop = S::SkinShop()) shop->PlayUpgrade();
}

// ----- rewards -----

void GameLogic::ReceiveCoinReward(int amount) {
    saveData.coins += amount;
    traceCoins("coin_reward", amount, saveData.coins);
}

void GameLogic::ReceiveEarningsReward() {
    saveData.coins += 4 * CoinsThisLevel;
    traceCoins("earnings_reward", 4 * CoinsThisLevel, saveData.coins);
}

void GameLogic::ReceiveBossReward(WeaponKey weaponKey) {
    addWeaponSkin(weaponKey);
    eng::Trace::Event("ledger", {{"op", "boss_weapon"}, {"key", weaponName(weaponKey)}});
}

void GameLogic::ReceiveBossReward(CharacterKey characterKey) {
    saveData.ownedCharacters.push_back(characterKey);
    eng::Trace::Event("ledger", {{"op", "boss_character"}, {"key", characterName(characterKey)}});
}

void GameLogic::DeclineBossReward(WeaponKey weaponKey) {
    auto& list = WeaponsUnlockableByAd();
    if (!list.Contains(weaponKey)) list.push_back(weaponKey);
    eng::Trace::Event("ledger", {{"op", "decline_weapon"}, {"key", weaponName(weaponKey)}});
}

void GameLogic::DeclineBossReward(CharacterKey characterKey) {
    auto& list = CharactersUnlockableByAd();
    if (!list.Contains(characterKey)) list.push_back(characterKey);
    eng::Trace::Event("ledger", {{"op", "decline_character"}, {"key", characterName(characterKey)}});
}

void GameLogic::ReceiveChestReward(int goldAmount) {
    saveData.coins += goldAmount;
    traceCoins("chest_reward", goldAmount, saveData.coins);
}

void GameLogic::ReceiveChestReward(CharacterKey key) {
    saveData.ownedCharacters.push_back(key);
    eng::Trace::Event("ledger", {{"op", "chest_character"}, {"key", characterName(key)}});
}

void GameLogic::AddSkinProgress() {
    saveData.skinProgress = std::clamp(saveData.skinProgress + SkinProgressPerLevel, 0.0f, 100.0f);
    eng::Trace::Event("ledger", {{"op", "skin_progress"}, {"progress", saveData.skinProgress}});
}

void GameLogic::ReceiveSkinFillReward() {
    // A weapon already owned (a stale promise) is not appended a second time.
    const WeaponKey key = saveData.skinRewardWeapon;
    if (!OwnsWeapon(key)) saveData.ownedWeapons.push_back(OwnedWeapon{key, 0});
    eng::Trace::Event("ledger", {{"op", "skin_fill_weapon"}, {"key", weaponName(key)}});
    pickNewSkinFillReward();
}

void GameLogic::DeclineSkinFillReward() {
    // With every skin-fill weapon owned the offer was coins, and losing it records no weapon.
    if (!OwnsWeapon(saveData.skinRewardWeapon)) DeclineBossReward(saveData.skinRewardWeapon);
    pickNewSkinFillReward();
}

void GameLogic::ReceiveSkinFillCoins(int amount) {
    saveData.skinProgress = 0.0f;
    saveData.coins += amount;
    traceCoins("skin_fill_coins", amount, saveData.coins);
}

void GameLogic::pickNewSkinFillReward() {
    saveData.skinProgress = 0.0f;
    std::vector<WeaponKey> owned;
    for (const OwnedWeapon& w : saveData.ownedWeapons) owned.push_back(w.key);
    const std::vector<WeaponInfo>* weapons = S::Weapons();
    if (!weapons) return;
    RewardPick<WeaponKey> pick = PickWeaponReward(*weapons, owned, WeaponRewardType::SkinFillReward);
    // With none left the old weapon stays; the screens offer coins instead.
    if (!pick.outOfRewards) saveData.skinRewardWeapon = pick.key;
}

void GameLogic::CheckSkinFillReward() {
    const std::vector<WeaponInfo>* weapons = S::Weapons();
    if (!weapons) return;
    const WeaponKey key = saveData.skinRewardWeapon;
    if (!OwnsWeapon(key) && WeaponInfo::RetrieveInfo(*weapons, key)) return;
    std::vector<WeaponKey> owned;
    for (const OwnedWeapon& w : saveData.ownedWeapons) owned.push_back(w.key);
    RewardPick<WeaponKey> pick = PickWeaponReward(*weapons, owned, WeaponRewardType::SkinFillReward);
    if (pick.outOfRewards) return;
    saveData.skinRewardWeapon = pick.key;
    eng::Trace::Event("ledger", {{"op", "skin_fill_redrawn"}, {"from", weaponName(key)}, {"key", weaponName(pick.key)}});
}

void GameLogic::addChestKey() {
    // Not written to the file here: the key reaches the save when the level is left. Three keys
    // open the chest room; a key broken after that is not kept.
    saveData.chestKeyCount = std::min(saveData.chestKeyCount + 1, ChestKeysForRoom);
    eng::Trace::Event("key", {{"count", saveData.chestKeyCount}});
    if (InGameUI* ui = S::InGameUI()) ui->DisplayChestKey(saveData.chestKeyCount);
}

void GameLogic::ClearKeys() {
    saveData.chestKeyCount = 0;
    eng::Trace::Event("keys", {{"count", 0}});
}
