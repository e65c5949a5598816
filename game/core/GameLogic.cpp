#include "game/core/GameLogic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/render/Material.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Toggle.h"
#include "game/core/S.h"
#include "game/core/SaveFile.h"
#include "game/debug/DebugMenu.h"
#include "game/destruction/Breakable.h"
#include "game/level/ObjectSpawner.h"
#include "game/services/Ads.h"
#include "game/services/ProgressionEvents.h"
#include "game/shop/SkinShop.h"
#include "game/shop/WeaponInfo.h"
#include "game/throwing/Player.h"
#include "game/ui/HapticManager.h"
#include "game/ui/InGameUI.h"
#include "game/ui/SoundManager.h"

namespace {
// Outlines and the objects-left counter come on at this share of the room's worth, the win at the next.
constexpr float kOutlineMark = 0.65f;
constexpr float kWinMark = 0.9f;
// Interstitials from the end of this level number on, once this much play time has gathered.
constexpr int kFirstInterstitialLevel = 3;
constexpr float kInterstitialSeconds = 30.0f;
}  // namespace

void GameLogic::Reflect(eng::Fields<GameLogic>& f) {
    f.Field("spawnPoint", &GameLogic::spawnPoint)
        .Field("spawnPointOriginal", &GameLogic::spawnPointOriginal)
        .Field("secondsToWait", &GameLogic::secondsToWait);
}

std::string GameLogic::SavePath() { return SaveFilePath(DataFolder()); }

// ----- start-up -----

void GameLogic::OnCreate() {
    eng::Log::Info("persistent data folder: " + DataFolder());
    S* registry = Get<S>();
    registry->Begin();
    Deserialize();
    // The chosen level switches the save once, for the level started first; the reload into the
    // next level reads the raised level from the file like any other.
    if (levelOverride >= 0) {
        saveData.level = levelOverride;
        levelOverride = -1;
    }
    if (saveData.interstitialCounter < 0.0f) saveData.interstitialCounter = 0.0f;
    // A file may hold more keys than the three the chest room takes (an older build kept counting);
    // three or more open the chest room at the end of this level, which clears them.
    saveData.chestKeyCount = std::clamp(saveData.chestKeyCount, 0, ChestKeysForRoom);
    const int level = saveData.level;
    eng::Trace::Event("scene_loaded", {{"level", level}, {"coins", saveData.coins}});

    InGameUI* ui = S::InGameUI();
    if (ui) ui->Begin();
    if (SkinShop* shop = S::SkinShop()) shop->Begin();
    if (Player* player = S::Player()) player->Begin();
    if (ui) ui->UpdateLevelIndexes();

    const auto* sets = S::TextureSets();
    if (sets && !sets->empty()) {
        textureSetIndex = level % int(sets->size());
        AssignTextures();
    }

#if SH_DEV_FEATURES
    // After the developer menu's reload (or --dev-menu) the menu builds the room of its choices.
    DebugMenu* menu = DebugMenu::beginOnLoad ? S::DebugMenu() : nullptr;
    DebugMenu::beginOnLoad = false;
#else
    const bool menu = false;
#endif
    if (ObjectSpawner* spawner = S::ObjectSpawner(); spawner && !menu) {
        if (LevelNumber() % 5 == 0) spawner->Begin(RoomType::BossRoom, 0);
        else if (level >= 10) spawner->Begin(RoomType(level % 3), 0);
        else spawner->SpawnTutorial();
    }

    if (spawnPoint && spawnPointOriginal) spawnPoint->SetPosition(spawnPointOriginal->Position());
#if SH_DEV_FEATURES
    if (menu) {
        menu->Begin();
        if (DebugMenu::openOnLoad && ui) ui->OpenDebugMenu();
        DebugMenu::openOnLoad = false;
    }
#endif
    if (ui) {
        if (level == 0) ui->ActivateTutorial();
        ui->Start(ui->FadeForeground(FadeType::Lighten, 1.0f));
    }
}

void GameLogic::OnStart() {
    ProgressionEvents::Initiate();
    ProgressionEvents::StartLevel();
    Ads::ShowBanner();
}

void GameLogic::AssignTextures() {
    const auto* sets = S::TextureSets();
    ::Materials* m = S::Materials();
    if (!sets || !m || textureSetIndex < 0 || textureSetIndex >= int(sets->size())) return;
    DressMaterials(*m, (*sets)[size_t(textureSetIndex)], true);
}

void GameLogic::LoadNewLevel() { Start(loadNewLevel()); }

eng::Sequence GameLogic::loadNewLevel() {
    if (Player* player = S::Player()) player->Blocked = false;
    InGameUI* ui = S::InGameUI();
    if (S::EndSequence() && S::EndSequence()->windowPositionSet && LevelNumber() % BossLevelIndex == 0) {
        if (ui) co_await ui->FadeCanvas();
        if (eng::Object* end = S::LevelEndActivatable()) end->SetActive(true);
        if (Player* player = S::Player()) co_await player->RunToNextHouse();
    }
    eng::Trace::Event("level_complete", {{"level", saveData.level}});
    ProgressionEvents::CompleteLevel();
    if (ui) co_await ui->FadeForeground(FadeType::Darken, 2.0f);
    // The level is raised and written before any advertisement, so that a kill or a hang while it
    // plays loses nothing; the interstitial's turn (and its reset counter) is decided first and
    // written with it.
    const bool interstitial = takeInterstitialTurn(LevelNumber());
    // The largest level stays the largest rather than wrapping round.
    if (saveData.level < std::numeric_limits<int32_t>::max()) saveData.level += 1;
    Serialize();
    if (interstitial) co_await Ads::ShowInterstitial();
    scene().RequestLoad(scene().Name());
}

// ----- the save file -----

void GameLogic::Deserialize() {
    saveData = LoadOrCreateSave(SavePath(), [](const SaveData& fresh) -> std::optional<WeaponKey> {
        auto* weapons = S::Weapons();
        if (!weapons) return std::nullopt;
        std::vector<WeaponKey> owned;
        for (const OwnedWeapon& w : fresh.ownedWeapons) owned.push_back(w.key);
        RewardPick<WeaponKey> pick = PickWeaponReward(*weapons, owned, WeaponRewardType::SkinFillReward);
        if (pick.outOfRewards) return std::nullopt;
        return pick.key;
    });
}

void GameLogic::Serialize() { WriteSave(SavePath(), saveData); }

// ----- progress -----

void GameLogic::AddMaxProgress(float amount) {
    maxProgress += amount;
    objectsLeft += 1;
}

void GameLogic::AddRecolourable(Breakable* recolourable) { recolorables.push_back(recolourable); }

float GameLogic::Progress() const { return maxProgress > 0.0f ? currentProgress / maxProgress : 0.0f; }

void GameLogic::AddProgress(float amount) { addProgress(amount); }

void GameLogic::addProgress(float amount) {
    currentProgress += amount;
    // A room with nothing to count has no progress and can't be won by it.
    const float fraction = maxProgress > 0.0f ? currentProgress / maxProgress : 0.0f;
    InGameUI* ui = S::InGameUI();
    if (ui) ui->UpdateProgressValue(fraction);
    // (Events with fields are only made while someone reads the trace: a smash adds progress per break.)
    if (eng::Trace::Enabled()) eng::Trace::Event("progress", {{"current", currentProgress}, {"max", maxProgress}});

    if (!displayObjectsLeft && maxProgress > 0.0f && currentProgress >= kOutlineMark * maxProgress) {
        displayObjectsLeft = true;
        eng::Trace::Event("outline_on");
        for (size_t i = 0; i < recolorables.size(); ++i) recolorables[i]->ActivateOutline();
    }
    if (maxProgress > 0.0f && currentProgress >= kWinMark * maxProgress && !win) {
        win = true;
        eng::Trace::Event("win");
        Start(EndGame());
    }
    objectsLeft -= 1;
    if (displayObjectsLeft) {
        if (eng::Trace::Enabled())
            eng::Trace::Event("objects_left", {{"count", objectsLeft}, {"text", std::to_string(objectsLeft) + "件物品剩余"}});
        if (ui) ui->DisplayObjectsLeftCount(objectsLeft);
    }
}

void GameLogic::AddGoldThisLevel(float hitPointAmount) {
    // Rounded to the nearest whole coin, halves to the even neighbour.
    CoinsThisLevel += int(std::nearbyint(hitPointAmount / 6.0f));
    if (eng::Trace::Enabled()) eng::Trace::Event("coins", {{"this_level", CoinsThisLevel}, {"total", saveData.coins}});
}

// ----- level end -----

eng::Sequence GameLogic::EndGame() {
    co_await eng::Seconds(secondsToWait);
    // A shop left open as the level is won closes first: the level-end screens belong to the
    // in-game interface, which the open shop hides (their sequences would wait for ever).
    if (SkinShop* shop = S::SkinShop(); shop && shop->IsOpen()) {
        shop->CloseShop();
        co_await eng::Until([] {
            SkinShop* s = S::SkinShop();
            return !s || !s->IsOpen();
        });
    }
    saveData.coins += CoinsThisLevel;
    saveData.interstitialCounter += eng::Time::TimeSinceSceneLoad();
    levelEnd = true;
    if (Player* player = S::Player()) player->Blocked = true;
    eng::Trace::Event("coins", {{"this_level", CoinsThisLevel}, {"total", saveData.coins}});
    eng::Trace::Event("level_end", {{"level", saveData.level}, {"coins", CoinsThisLevel}});
    if (InGameUI* ui = S::InGameUI()) ui->OpenLevelEndPopup();
}

eng::Sequence GameLogic::DisplayInterstitial() {
    if (takeInterstitialTurn(LevelNumber())) co_await Ads::ShowInterstitial();
}

bool GameLogic::takeInterstitialTurn(int64_t wonLevelNumber) {
    if (wonLevelNumber < kFirstInterstitialLevel || saveData.interstitialCounter <= kInterstitialSeconds) return false;
    saveData.interstitialCounter = 0.0f;
    return true;
}

float GameLogic::intertimer() const {
    return levelEnd ? saveData.interstitialCounter : saveData.interstitialCounter + eng::Time::TimeSinceSceneLoad();
}

// ----- settings -----

void GameLogic::AdjustSoundSettings() {
    InGameUI* ui = S::InGameUI();
    if (!ui || !ui->soundToggle || !ui->soundToggle->interactable) return;
    SoundManager::SoundEnabled = ui->soundToggle->isOn;
    saveData.soundEnabled = ui->soundToggle->isOn;
}

void GameLogic::AdjustHapticSettings() {
    InGameUI* ui = S::InGameUI();
    if (!ui || !ui->hapticToggle || !ui->hapticToggle->interactable) return;
    HapticManager::HapticEnabled = ui->hapticToggle->isOn;
    saveData.hapticEnabled = ui->hapticToggle->isOn;
}
