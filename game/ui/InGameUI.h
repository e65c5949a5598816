#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/sequence/Sequence.h"
#include "game/core/Enums.h"
#include "game/services/Ads.h"
#include "game/shop/RewardPick.h"

namespace eng {
class Text;
class Image;
class Scrollbar;
class Slider;
class Toggle;
class Button;
class CanvasGroup;
class Collider;
}  // namespace eng
class KeyHolder;
class ChestKeyHolder;
class Tutorial;
class SizeAnimation;
class Shadow;

// What the level-end popup worked out when it opened; read by the reward screen that follows it.
struct LevelEndConditions {
    bool bossLevel = false;
    bool bossLevelWeaponReward = false;
    bool chestRoom = false;
};

// The skin-progress window's widgets and settings.
struct SkinRewardAttributes {
    eng::Object* popup = nullptr;
    eng::Object* shine = nullptr;
    eng::Object* prizeHolder = nullptr;
    eng::Object* skinCoinReward = nullptr;
    eng::Text* percentageText = nullptr;
    eng::Text* claimText = nullptr;
    eng::Scrollbar* scrollbar = nullptr;
    eng::Button* claimButton = nullptr;
    eng::Button* noThanksButton = nullptr;
    eng::Image* slidingAreaImage = nullptr;
    eng::Image* handleImage = nullptr;
    eng::Image* adIcon = nullptr;
    glm::vec2 buttonStartSize{180.0f, 20.0f};
    glm::vec2 buttonEndSize{150.0f, 50.0f};
    float shadowThickness = 5.0f;
    float outlineThickness = 2.0f;
    float slidingAreaStartMultiplier = 6.0f;
    float slidingAreaEndMultiplier = 4.0f;
    float handleStartMultiplier = 8.0f;
    float handleEndMultiplier = 4.0f;
    std::string appendablePercentageText = " / 100";
    eng::Object* instance = nullptr;  // the weapon preview made from the weapon's template

    static void Reflect(eng::Fields<SkinRewardAttributes>& f);

    void Initialize(bool outOfRewards) { initialize(outOfRewards); }
    void UnlockObject() { unlockObject(); }

private:
    void initialize(bool outOfRewards);
    void unlockObject();
};

// The in-game canvas: the lobby over the room, the HUD during play, the settings and rating
// popups, the full-screen fades — and the touch input of the whole game (tap throws, swipe turns).
class InGameUI : public eng::Component {
    SH_COMPONENT(InGameUI)
public:
    // ----- authored -----
    eng::Object* debugMenu = nullptr;
    eng::Text* currentLevelText = nullptr;
    ChestKeyHolder* chestKeyHolder = nullptr;
    eng::Scrollbar* progressBar = nullptr;
    eng::Text* objectsLeftText = nullptr;
    eng::Text* levelIndex = nullptr;
    eng::Slider* cameraSlider = nullptr;
    Tutorial* tutorial = nullptr;
    eng::Object* levelIndicator = nullptr;
    std::vector<eng::Image*> levelIndicatorImages;
    std::vector<eng::Color> levelIndicatorColors;
    KeyHolder* lobbyKeys = nullptr;
    eng::Object* lobbyCoins = nullptr;
    eng::Object* bossIcon = nullptr;
    eng::Image* sceneDarkener = nullptr;
    eng::CanvasGroup* canvasGroup = nullptr;
    eng::Collider* particleBlocker = nullptr;
    float popupOpenCloseTime = 2.0f;
    float buttonOpenCloseTime = 3.0f;
    float rotationSpeed = -0.036f;
    eng::Object* settingsButton = nullptr;
    eng::Object* gdprButton = nullptr;
    eng::Object* settingsPopup = nullptr;
    eng::Object* ratingsPopup = nullptr;
    eng::Toggle* hapticToggle = nullptr;
    eng::Toggle* soundToggle = nullptr;
    // Controls bound to the operations below (the scene names them; wiring happens at creation).
    eng::Button* settingsOpenButton = nullptr;
    eng::Button* settingsCloseButton = nullptr;
    eng::Button* ratingsCloseButton = nullptr;
    eng::Button* ratingsRateButton = nullptr;
    eng::Button* debugMenuButton = nullptr;
    // The store page of the rating link: host and the game's id are settings of the scene.
    std::string storeHost;
    std::string storeAppId;

    // ----- level-end screens (authored) -----
    eng::Object* endingPopupBackground = nullptr;
    eng::Image* endingBackgroundImage = nullptr;  // the background's dimming, faded to 0.9
    eng::Image* endingTitleBackground = nullptr;
    eng::Object* levelEndPopup = nullptr;
    eng::Object* earningsRewardX3 = nullptr;
    eng::Object* earningsNoThanks = nullptr;
    eng::Text* coinEarningsText = nullptr;
    // chest room
    eng::Object* chestRoomPopup = nullptr;
    eng::Object* chestCoinReward = nullptr;
    std::vector<eng::Object*> keys;
    eng::Object* bestKeyRewardObject = nullptr;
    eng::Object* keysRewardX3 = nullptr;
    eng::Object* keysRewardNoThanks = nullptr;
    // boss reward
    eng::Object* bossRewardPopup = nullptr;
    eng::Object* characterRewardHolder = nullptr;
    eng::Object* bossCoinReward = nullptr;
    eng::Object* characterRewardModel = nullptr;  // the dressed preview model in characterRewardHolder
    eng::Object* weaponRewardHolder = nullptr;
    eng::Object* bossReward = nullptr;
    eng::Object* bossRewardNoThanks = nullptr;
    SkinRewardAttributes skinReward;

    // ----- level-end state -----
    LevelEndConditions levelEndConditions;
    CharacterKey currentChestRoomSkinReward = CharacterKey::Normal;
    bool outOfSkinFillRewards = false;
    CharacterKey currentBossCharacterReward = CharacterKey::Normal;
    WeaponKey currentBossWeaponReward = WeaponKey::Nokia;

    static void Reflect(eng::Fields<InGameUI>& f);

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

    // ----- operations -----
    void Begin() { Start(begin()); }
    void UpdateLevelIndexes() { updateLevelIndexes(); }
    void ActivateTutorial() { activateTutorial(); }
    void UpdateProgressValue(float value);
    void DisplayObjectsLeftCount(int number) { displayObjectsLeftCount(number); }
    void DisplayChestKey(int count);
    void ResumeInput() { screenPressed = false; }
    bool UIHit();
    eng::Sequence FadeForeground(FadeType type, float multiplier);
    eng::Sequence FadeCanvas();
    void OpenSettings() { setMiscPopupActiveState(settingsPopup, true); }
    void CloseSettings() { setMiscPopupActiveState(settingsPopup, false); }
    void OpenRatingsScreen() { setMiscPopupActiveState(ratingsPopup, true); }
    void CloseRatingsScreen() { setMiscPopupActiveState(ratingsPopup, false); }
    void NavigateToRatings();
    void OpenDebugMenu();
    float CameraSliderValue() const;

    // ----- level-end screens -----
    void OpenLevelEndPopup() { Start(openLevelEndPopup()); }
    void CloseLevelEndPopup(bool rewardClaimed);
    void OpenChestRoom() { Start(openChestRoom()); }
    void WatchAdForKeys();
    void SpendChestKey() { spendChestKey(); }
    void CloseChestRoom();
    void OpenBossRewardPopup() { Start(openBossRewardPopup()); }
    void CloseBossRewardPopup(bool rewardClaimed);
    void OpenSkinFillWindow() { Start(openSkinFillWindow()); }
    void CloseSkinFill(bool rewardReceived);
    int RemainingKeyCount() const { return remainingKeyCount; }
    int CurrentChestRoomGoldReward() const { return currentChestRoomGoldReward; }
    bool SpawnChestRoomSkinReward() const { return spawnChestRoomSkinReward; }
    int ChestRoomLargeCoinReward() const { return chestRoomLargeCoinReward; }
    int ChestRoomSkinRewardIndex() const { return chestRoomSkinRewardIndex; }
    int KeyRewardsWatched() const { return keyRewardsWatched; }
    bool OutOfBossRewards() const { return outOfBossRewards; }
    // A weapon skin the player does not own from the prize or the skin-fill pool.
    static RewardPick<WeaponKey> PickWeaponReward(WeaponRewardType rewardType);
    // The level-end screen open now (the bot and the tests look at it); empty between screens.
    const std::string& OpenScreen() const { return openScreen; }

    // The rating page address built from the settings (path and query key are fixed).
    std::string StoreUrl() const;

    bool screenPressed = false;
    bool screenLocked = false;
    bool ShopDeactivated() const { return shopDeactivated; }
    bool LobbyDeactivated() const { return lobbyDeactivated; }
    bool ObjectsLeftDisplayed() const { return objectsLeftDisplayed; }

private:
    eng::Sequence begin();
    // The lobby's settings switches become usable a second after the lobby set-up; when the
    // canvas is hidden in that second (a shop opened over it), showing it again finishes the step.
    eng::Sequence finishToggleStep();
    void readyToggles();
    void updateLevelIndexes();
    void activateTutorial();
    void displayObjectsLeftCount(int number);
    eng::Sequence rotateBySwiping();
    void throwWeapon(glm::vec2 currentPosition);
    eng::Sequence deactivateLobby();
    void setMiscPopupActiveState(eng::Object* popup, bool state);
    void navigateToRatings();
    eng::Sequence fadeForeground(FadeType type, float multiplier);
    eng::Sequence fadeCanvas();
    void setSettings();
    int level() const;

    // ----- level-end screens -----
    static void reflectLevelEnd(eng::Fields<InGameUI>& f);
    void bindLevelEndControls();
    void prepareLevelEndScreens();
    void determineLevelEndConditions();
    eng::Sequence WaitForRewardedAd();
    void deactivateButton(eng::Object* buttonObject);
    eng::Sequence openLevelEndPopup();
    eng::Sequence closeLevelEndPopup(bool rewardClaimed);
    eng::Sequence openChestRoom();
    eng::Sequence assign3Keys();
    eng::Sequence assign3KeysFinalTime();
    eng::Sequence waitForKeys();
    eng::Sequence watchAdForKeys();
    void spendChestKey();
    eng::Sequence closeChestRoom();
    eng::Sequence openBossRewardPopup();
    eng::Sequence closeBossRewardPopup(bool rewardClaimed);
    eng::Sequence openSkinFillWindow();
    eng::Sequence closeSkinFill(bool rewardReceived);
    RewardPick<CharacterKey> PickCharacterReward(bool pickPrizeKeys);
    void setScreen(const std::string& name);

    int remainingKeyCount = 0;
    int keyRewardsWatched = 0;
    int chestRoomSkinRewardIndex = 0;
    int totalKeysUsed = 0;
    bool spawnChestRoomSkinReward = false;
    int currentChestRoomGoldReward = 0;
    int chestRoomLargeCoinReward = 0;
    bool outOfBossRewards = false;
    bool adBusy = false;  // a rewarded advertisement of these screens is loading or playing
    RewardedAdResult rewardedResult;  // how the last rewarded request of these screens ended
    std::string openScreen;

    bool objectsLeftDisplayed = false;
    bool shopDeactivated = false;
    bool lobbyDeactivated = false;
    int hitCount = 0;  // hits of the last UI hit test
    bool togglesPending = false;
    double togglesDue = 0.0;
};
