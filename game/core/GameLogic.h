#pragma once
#include <string>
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
    int LevelNumber() const { return saveData.level + 1; }
    int Keys() const { return saveData.chestKeyCount; }
    int Coins() const { return saveData.coins; }
    float SkinProgress() const { return saveData.skinProgress; }
    auto& OwnedWeapons() { return saveData.ownedWeapons; }
    auto& OwnedCharacters() { return saveData.ownedCharacters; }
    WeaponKey SkinFillKey() const { return saveData.skinRewardWeapon; }

    // ----- rewards -----
    // One more chest key (a chest key broken in the room), shown on the HUD's key pop-up.
    void AddChestKey() { addChestKey(); }

    // Where the save file lives; the data folder comes from the command line or the platform.
    static std::string SavePath();
    // Level the loaded save is switched to at the next start-up (the --level option); -1 = keep.
    // Used once: the start-up that applies it clears it.
    static inline int levelOverride = -1;

private:
    eng::Sequence loadNewLevel();
    void addProgress(float amount);
    void addChestKey();

    float maxProgress = 0.0f;
    float currentProgress = 0.0f;
    bool win = false;
    int objectsLeft = 0;
    bool displayObjectsLeft = false;
    std::vector<Breakable*> recolorables;
    bool levelEnd = false;
};
