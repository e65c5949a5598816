#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/sequence/Sequence.h"
#include "game/core/Enums.h"
#include "game/core/SaveData.h"

class Breakable;

// The level's state and the player's record: start-up, progress towards the win, the level end
// and the reload into the next level. One per scene, on the registry's object.
class GameLogic : public eng::Component {
    SH_COMPONENT(GameLogic)
public:
    // ----- economy constants -----
    const int BaseCharacterPrice = 3000;
    const int BaseWeaponPrice = 400;
    const int BossLevelIndex = 5;
    const float SkinProgressPerLevel = 25.0f;
    const int CoinsFromBossReward = 7000;
    const int CoinsFromChestRoom = 250;
    const int CoinsFromSkinProgress = 6000;

    // ----- authored -----
    eng::Object* spawnPoint = nullptr;
    eng::Object* spawnPointOriginal = nullptr;
    float secondsToWait = 0.0f;

    // ----- per level -----
    int CoinsThisLevel = 0;
    int textureSetIndex = 0;
    SaveData saveData;

    static void Reflect(eng::Fields<GameLogic>& f);

    void OnCreate() override;
    // Before the level's first frame: the level's start report, the banner (from level number 2 on).
    void OnStart() override;

    // ----- start-up and the reload -----
    void AssignTextures();
    void LoadNewLevel();
    void Deserialize();
    void Serialize();

    // ----- progress -----
    void AddMaxProgress(float amount);
    void AddRecolourable(Breakable* recolourable);
    void AddProgress(float amount);
    void AddGoldThisLevel(float hitPointAmount);
    float Progress() const;
    float TotalProgress() const { return maxProgress; }
    float CurrentProgress() const { return currentProgress; }
    int ObjectsLeft() const { return objectsLeft; }
    bool Won() const { return win; }
    bool LevelEnded() const { return levelEnd; }
    const std::vector<Breakable*>& Recolorables() const { return recolorables; }

    // ----- level end and interstitials -----
    eng::Sequence EndGame();
    eng::Sequence DisplayInterstitial();
    float intertimer() const;
    void DecrementInterstitialTimer() { saveData.interstitialCounter = 0.0f; }

    // ----- settings -----
    bool SoundEnabled() const { return saveData.soundEnabled; }
    bool HapticEnabled() const { return saveData.hapticEnabled; }
    void AdjustSoundSettings();
    void AdjustHapticSettings();

    // ----- the record -----
    // level + 1, in 64 bits: a stored level may be the largest 32-bit number.
    int64_t LevelNumber() const { return int64_t(saveData.level) + 1; }
    int Keys() const { return saveData.chestKeyCount; }
    int Coins() const { return saveData.coins; }
    float SkinProgress() const { return saveData.skinProgress; }
    auto& OwnedWeapons() { return saveData.ownedWeapons; }
    auto& OwnedCharacters() { return saveData.ownedCharacters; }
    WeaponKey SkinFillKey() const { return saveData.skinRewardWeapon; }
    WeaponKey SkinFillRewardKey() const { return saveData.skinRewardWeapon; }
    // The live lists (never absent once the save is loaded).
    eng::NetList<WeaponKey>& WeaponsUnlockableByAd();
    eng::NetList<CharacterKey>& CharactersUnlockableByAd();
    // (recentBoughtCharacter, replaceCharacterSkin).
    std::pair<CharacterKey, bool> RecentPurchasedCharacter() const {
        return {saveData.recentBoughtCharacter, saveData.replaceCharacterSkin};
    }
    bool OwnsWeapon(WeaponKey key) const;
    bool OwnsCharacter(CharacterKey key) const;

    // ----- prices -----
    int CharacterPrice() const { return BaseCharacterPrice + 1000 * saveData.charactersPurchasedByCoins; }
    int WeaponPrice() const { return BaseWeaponPrice + 75 * saveData.weaponsPurchasedByCoins; }
    // 0, 40, 80 or 120, drawn afresh on every read; added to CoinsFromChestRoom for a chest's coins.
    int AdditionalCoinsFromChestRoom() const;

    // ----- shop payments (price 0: paid with a rewarded advertisement); each writes the file -----
    void AddCharacterSkin(CharacterKey key, int price);
    void AddWeaponSkin(WeaponKey key, int price);
    void AddWeaponUpgrade(WeaponKey key, int price);

    // ----- rewards (reach the file when the level is left) -----
    void ReceiveCoinReward(int amount);
    // The level-end bonus after a paid advertisement: 4 x the level's coins on top of the base credit.
    void ReceiveEarningsReward();
    void ReceiveBossReward(WeaponKey weaponKey);
    void ReceiveBossReward(CharacterKey characterKey);
    void DeclineBossReward(WeaponKey weaponKey);
    void DeclineBossReward(CharacterKey characterKey);
    void ReceiveChestReward(int goldAmount);
    void ReceiveChestReward(CharacterKey key);
    void AddSkinProgress();
    void ReceiveSkinFillReward();
    void DeclineSkinFillReward();
    void ReceiveSkinFillCoins(int amount);
    // One more chest key (a chest key broken in the room), shown on the HUD's key pop-up; never past 3.
    void AddChestKey() { addChestKey(); }
    void ClearKeys();
    void DeactivateCharacterRespawn() { saveData.replaceCharacterSkin = false; }
    // The chest room follows the level once this many keys are held.
    static constexpr int ChestKeysForRoom = 3;
    bool ChestRoomDue() const { return saveData.chestKeyCount >= ChestKeysForRoom; }
    // The skin-fill window calls this when it opens: a promised weapon that is already owned or has
    // no catalogue record is drawn again (the bar keeps its progress). Nothing changes when no
    // skin-fill weapon is left.
    void CheckSkinFillReward();

    // Where the save file lives; the data folder comes from the command line or the platform.
    static std::string SavePath();
    // Level the loaded save is switched to at the next start-up (the --level option); -1 = keep.
    // Used once: the start-up that applies it clears it.
    static inline int levelOverride = -1;

private:
    eng::Sequence loadNewLevel();
    // Whether leaving the level numbered `wonLevelNumber` shows an interstitial; resets the counter if so.
    bool takeInterstitialTurn(int64_t wonLevelNumber);
    void addProgress(float amount);
    void addChestKey();
    void addWeaponSkin(WeaponKey key);
    void addWeaponUpgrade(WeaponKey key);
    void payForSkin(int price);
    void pickNewSkinFillReward();
    // The shop's share of a payment: its coin label and its unlock effect (they come with the shop).
    void updateShopCoinText();
    void playShopUpgrade();

    float maxProgress = 0.0f;
    float currentProgress = 0.0f;
    bool win = false;
    int objectsLeft = 0;
    bool displayObjectsLeft = false;
    std::vector<Breakable*> recolorables;
    bool levelEnd = false;
};
