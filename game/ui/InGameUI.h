#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/sequence/Sequence.h"
#include "game/core/Enums.h"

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

    bool objectsLeftDisplayed = false;
    bool shopDeactivated = false;
    bool lobbyDeactivated = false;
    int hitCount = 0;  // hits of the last UI hit test
    bool togglesPending = false;
    double togglesDue = 0.0;
};
