/*
 * Runs the in-game canvas from lobby to play. Creation wires the controls, then begin() puts the
 * widgets into their lobby state and releases the settings switches a second later. Each frame
 * OnUpdate looks for a new touch and gives it to one rotateBySwiping() sequence, which either
 * moves the camera slider or ends in throwWeapon(); the first throw also closes the lobby. The
 * flags screenPressed, lobbyDeactivated and togglesPending carry state between these sequences, so
 * their order of setting matters. Popups and fades are separate operations that show, hide or
 * block the same canvas.
 */
#include "game/ui/InGameUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Window.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEventSystem.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/debug/DebugMenu.h"
#include "game/throwing/Player.h"
#include "game/ui/HapticManager.h"
#include "game/ui/KeyHolder.h"
#include "game/ui/SoundManager.h"
#include "game/ui/Tutorial.h"
#include "game/ui/UI.h"

namespace {
// Horizontal travel (pixels) up to which a touch is still a tap.
constexpr float kTapMargin = 50.0f;

// A scene may leave a widget unassigned; a null pointer is skipped here, so callers need no test
// of their own.
void show(eng::Object* o, bool on) {
    if (o) o->SetActive(on);
}
// For a component pointer the whole object that carries it is switched, not just the component.
template <class C>
void show(C* c, bool on) {
    if (c) c->object().SetActive(on);
}
}  // namespace

void InGameUI::Reflect(eng::Fields<InGameUI>& f) {
    f.Field("debugMenu", &InGameUI::debugMenu)
        .Field("currentLevelText", &InGameUI::currentLevelText)
        .Field("chestKeyHolder", &InGameUI::chestKeyHolder)
        .Field("progressBar", &InGameUI::progressBar)
        .Field("objectsLeftText", &InGameUI::objectsLeftText)
        .Field("levelIndex", &InGameUI::levelIndex)
        .Field("cameraSlider", &InGameUI::cameraSlider)
        .Field("tutorial", &InGameUI::tutorial)
        .Field("levelIndicator", &InGameUI::levelIndicator)
        .Field("levelIndicatorImages", &InGameUI::levelIndicatorImages)
        .Field("levelIndicatorColors", &InGameUI::levelIndicatorColors)
        .Field("lobbyKeys", &InGameUI::lobbyKeys)
        .Field("lobbyCoins", &InGameUI::lobbyCoins)
        .Field("bossIcon", &InGameUI::bossIcon)
        .Field("sceneDarkener", &InGameUI::sceneDarkener)
        .Field("canvasGroup", &InGameUI::canvasGroup)
        .Field("particleBlocker", &InGameUI::particleBlocker)
        .Field("popupOpenCloseTime", &InGameUI::popupOpenCloseTime)
        .Field("buttonOpenCloseTime", &InGameUI::buttonOpenCloseTime)
        .Field("rotationSpeed", &InGameUI::rotationSpeed)
        .Field("settingsButton", &InGameUI::settingsButton)
        .Field("gdprButton", &InGameUI::gdprButton)
        .Field("settingsPopup", &InGameUI::settingsPopup)
        .Field("ratingsPopup", &InGameUI::ratingsPopup)
        .Field("hapticToggle", &InGameUI::hapticToggle)
        .Field("soundToggle", &InGameUI::soundToggle)
        .Field("settingsOpenButton", &InGameUI::settingsOpenButton)
        .Field("settingsCloseButton", &InGameUI::settingsCloseButton)
        .Field("ratingsCloseButton", &InGameUI::ratingsCloseButton)
        .Field("ratingsRateButton", &InGameUI::ratingsRateButton)
        .Field("debugMenuButton", &InGameUI::debugMenuButton)
        .Field("storeHost", &InGameUI::storeHost)
        .Field("storeAppId", &InGameUI::storeAppId);
    // Adds the level-end screens' fields to the same field list, so one Reflect call covers both
    // groups.
    reflectLevelEnd(f);
}

// The stored level counts from zero: 0 is the level shown to the player as 1. Without game logic
// it also reads 0, so the canvas behaves as on the first level.
int InGameUI::level() const {
    GameLogic* g = S::GameLogic();
    return g ? g->saveData.level : 0;
}

void InGameUI::OnCreate() {
    // The scene's bindings of controls to operations.
    if (settingsOpenButton) settingsOpenButton->AddListener([this] { OpenSettings(); });
    if (settingsCloseButton) settingsCloseButton->AddListener([this] { CloseSettings(); });
    if (ratingsCloseButton) ratingsCloseButton->AddListener([this] { CloseRatingsScreen(); });
    if (ratingsRateButton) ratingsRateButton->AddListener([this] { NavigateToRatings(); });
#if SH_DEV_FEATURES
    if (debugMenuButton) debugMenuButton->AddListener([this] { OpenDebugMenu(); });
    // The Get test keeps a menu object that already carries a DebugMenu from getting a second one.
    if (debugMenu && !debugMenu->Get<DebugMenu>()) debugMenu->Add<DebugMenu>();
#else
    // A player's build has no developer menu and no control that opens it.
    if (debugMenuButton) scene().Destroy(&debugMenuButton->object());
    if (debugMenu) scene().Destroy(debugMenu);
    // The objects were just handed over for destruction, so both pointers are cleared; later null
    // tests then skip them instead of reaching a dead object.
    debugMenuButton = nullptr;
    debugMenu = nullptr;
#endif
    // The switch's new value is not passed on. Game logic is looked up at each change rather than
    // captured, so a change while there is none does nothing.
    if (soundToggle)
        soundToggle->AddListener([](bool) {
            if (GameLogic* g = S::GameLogic()) g->AdjustSoundSettings();
        });
    if (hapticToggle)
        hapticToggle->AddListener([](bool) {
            if (GameLogic* g = S::GameLogic()) g->AdjustHapticSettings();
        });
    if (cameraSlider)
        cameraSlider->AddListener([](float) {
            if (Player* p = S::Player()) p->Turn();
        });
    bindLevelEndControls();
}

// ----- lobby set-up -----

eng::Sequence InGameUI::begin() {
    // 0.5 is the slider's neutral start, the same value CameraSliderValue() reports when there is
    // no slider.
    if (cameraSlider) cameraSlider->SetValue(0.5f);
    if (progressBar) progressBar->SetSize(0.0f);
    eng::Input::multiTouchEnabled = false;
    if (cameraSlider) cameraSlider->interactable = true;
    show(objectsLeftText, false);
    show(tutorial, false);
    prepareLevelEndScreens();
    const int lv = level();
    // True only for stored level 0, so the very first level shows no coin balance.
    if (lv + 1 == 1) show(lobbyCoins, false);
    // The shop keeps the coin display up to date once it exists; until then the lobby shows the balance.
    if (lobbyCoins && S::GameLogic())
        if (eng::Object* coinText = lobbyCoins->Find("CoinText"))
            if (auto* t = coinText->Get<eng::Text>()) t->SetText(std::to_string(S::GameLogic()->Coins()));
    // Keys appear from stored level 2 upwards (2 + 1 = 3 > 2), while level 1 still hides them.
    // setMiscPopupActiveState() uses the same limit as level() >= 2; change both together, or
    // closing a popup would bring back keys hidden here.
    if (lv + 1 > 2) {
        if (lobbyKeys) {
            lobbyKeys->ResetKeyScale();
            lobbyKeys->ActivateGraphicKeys(S::GameLogic() ? S::GameLogic()->saveData.chestKeyCount : 0);
        }
    } else {
        show(lobbyKeys, false);
    }
    setSettings();
    show(settingsPopup, false);
    // Stored level 5, shown as 6, opens the rating popup with the lobby. It goes through
    // setMiscPopupActiveState() so that the keys shown above are hidden behind it.
    if (lv == 5) setMiscPopupActiveState(ratingsPopup, true);
    else show(ratingsPopup, false);
    eng::Trace::Event("screen", {{"name", "lobby"}, {"state", "open"}});

    // The pending flag and the due time are recorded before the wait, because OnEnable() needs
    // them to finish the step if this sequence does not survive the canvas being hidden.
    togglesPending = true;
    togglesDue = eng::Time::time + 1.0;
    co_await eng::Seconds(1.0f);
    readyToggles();
}

void InGameUI::OnEnable() {
    // A touch sequence cut off by hiding the canvas would leave this flag set, and OnUpdate()
    // would then ignore every later touch.
    screenPressed = false;
    if (togglesPending) Start(finishToggleStep());
}

eng::Sequence InGameUI::finishToggleStep() {
    // Waits only for what is left of the second: shown again 0.6 s after the set-up it waits 0.4
    // s, and after 3 s it does not wait at all.
    if (eng::Time::time < togglesDue) co_await eng::Seconds(float(togglesDue - eng::Time::time));
    // The flag is tested again because the step may have been completed elsewhere during the wait.
    if (togglesPending) readyToggles();
}

// Clears the pending flag first, so a later OnEnable() does not repeat the step. The switches then
// take the saved settings, or on when there is no game logic.
void InGameUI::readyToggles() {
    togglesPending = false;
    eng::Trace::Event("screen", {{"name", "lobby"}, {"state", "ready"}});
    GameLogic* g = S::GameLogic();
    if (hapticToggle) {
        hapticToggle->interactable = true;
        hapticToggle->SetIsOn(g ? g->saveData.hapticEnabled : true);
    }
    if (soundToggle) {
        soundToggle->interactable = true;
        soundToggle->SetIsOn(g ? g->saveData.soundEnabled : true);
    }
}

// Gives the switches a first value from the managers' class-wide flags; readyToggles() sets them
// again from the saved data.
void InGameUI::setSettings() {
    if (soundToggle) soundToggle->SetIsOn(SoundManager::SoundEnabled);
    if (hapticToggle) hapticToggle->SetIsOn(HapticManager::HapticEnabled);
}

void InGameUI::updateLevelIndexes() {
    show(bossIcon, false);
    // The shown number is level + 1, in 64 bits: a stored level may be the largest 32-bit number.
    const int64_t n = int64_t(level()) + 1;
    const std::string caption = "关卡" + std::to_string(n);
    if (currentLevelText) currentLevelText->SetText(caption);
    if (levelIndex) levelIndex->SetText(caption);
    eng::Trace::Event("hud_level", {{"text", caption}});
    const int count = int(levelIndicatorImages.size());
    // The captions above are set in any case. Painting needs at least one image, for the remainder
    // below, and four colours, as index 3 is the highest used.
    if (count == 0 || levelIndicatorColors.size() < 4) return;
    // Position in the current round of levels. With five images and stored level 7, n is 8 and 7 %
    // 5 = 2: images 0 and 1 get colour 0, image 2 gets colour 1, image 3 gets colour 2 and image 4
    // gets colour 3.
    const int pos = int((n - 1) % count);
    auto paint = [&](int i, int colour) {
        if (eng::Image* img = levelIndicatorImages[size_t(i)]) img->color = levelIndicatorColors[size_t(colour)];
    };
    // Painted before the loop, which leaves the last image alone until its turn comes. With five
    // images, image 4 therefore keeps colour 3 until pos is 4, when colour 1 replaces it.
    if (count > 4) paint(4, 3);
    for (int i = 0; i < count; ++i) {
        if (i < pos) paint(i, 0);
        else if (i == pos) paint(i, 1);
        else if (i < count - 1) paint(i, 2);
    }
}

void InGameUI::activateTutorial() {
    if (!tutorial) return;
    // The lobby set-up switched this object off, so it is switched on before the tutorial begins.
    tutorial->object().SetActive(true);
    tutorial->Begin();
}

void InGameUI::UpdateProgressValue(float value) {
    if (progressBar) progressBar->SetSize(value);
}

void InGameUI::displayObjectsLeftCount(int number) {
    // The label stays hidden until the first count arrives; the flag makes this a one-time step.
    if (!objectsLeftDisplayed) {
        show(objectsLeftText, true);
        objectsLeftDisplayed = true;
    }
    // Scenery pieces report worth they never announced, so the count can run below zero after
    // the win; the label never shows a negative number.
    if (objectsLeftText) objectsLeftText->SetText(std::to_string(std::max(number, 0)) + "件物品剩余");
}

void InGameUI::DisplayChestKey(int count) {
    if (chestKeyHolder) chestKeyHolder->DisplayKey(count);
}

// ----- touch input -----

void InGameUI::OnUpdate() {
    // screenPressed lets only one touch sequence start at a time. screenLocked stops new touches
    // from being taken up, but does not end one already running.
    if (!screenLocked && eng::Input::TouchCount() > 0 && !screenPressed) {
        screenPressed = true;
        Start(rotateBySwiping());
    }
}

bool InGameUI::UIHit() {
    // Reset first, so that a test without any touch leaves no hit from an earlier one. Only the
    // first touch is tested.
    hitCount = 0;
    if (eng::Input::TouchCount() == 0) return false;
    glm::vec2 p = eng::Input::GetTouch(0).position;
    hitCount = eng::UIEventSystem::IsPointerOverUI(scene(), p) ? 1 : 0;
    return hitCount > 0;
}

eng::Sequence InGameUI::rotateBySwiping() {
    // Tested once, where the touch begins. A touch that starts on a control can never throw,
    // wherever it ends, though it can still turn the camera.
    const bool uiHit = UIHit();
    glm::vec2 startPosition = eng::Input::GetTouch(0).position;
    glm::vec2 currentPosition = startPosition;
    bool marginOverstepped = false;
    for (;;) {
        // Clearing the flag from outside, as ResumeInput() does, makes the sequence leave here
        // without a throw.
        if (!screenPressed) co_return;
        const bool touching = eng::Input::TouchCount() > 0;
        // With the finger gone there is no touch to read, so the last known position stays and
        // becomes the throw's target.
        if (touching) currentPosition = eng::Input::GetTouch(0).position;
        float dx = currentPosition.x - startPosition.x;
        bool swipe = marginOverstepped;
        // Only horizontal travel counts, so a long vertical drag is still a tap. From x = 100,
        // reaching 151 gives dx = 51 and turns the touch into a swipe for good; dx is zeroed so
        // the camera does not jump by the margin. Moving on to 161 then gives dx = 10.
        if (!marginOverstepped && std::abs(dx) > kTapMargin) {
            marginOverstepped = true;
            dx = 0.0f;
            swipe = true;
        }
        if (swipe) {
            if (cameraSlider) cameraSlider->SetValue(cameraSlider->Value() + dx * rotationSpeed * eng::Time::deltaTime);
            if (dx != 0.0f) eng::Trace::Event("swipe", {{"dx", dx}});
            // The start moves along with the finger, so each frame adds only its own travel.
            // Before the margin is passed it stays put, which lets slow movement add up to a
            // swipe.
            startPosition = currentPosition;
        }
        // The order of the tests matters: the touch's phase is read only when a touch exists.
        const bool ended = !touching || eng::Input::GetTouch(0).phase == eng::TouchPhase::Ended ||
                           eng::Input::GetTouch(0).phase == eng::TouchPhase::Canceled;
        if (!ended) {
            co_await eng::NextFrame();
            continue;
        }
        break;
    }
    if (!marginOverstepped && !uiHit) throwWeapon(currentPosition);
    screenPressed = false;
    co_await eng::NextFrame();
}

void InGameUI::throwWeapon(glm::vec2 currentPosition) {
    eng::Trace::Event("tap", {{"x", currentPosition.x}, {"y", currentPosition.y}});
    // Only the first throw closes the lobby; the flag keeps later throws from sliding the lobby's
    // widgets again.
    if (!shopDeactivated) {
        // The shop's buttons close with the lobby once the shop screens exist.
        Start(deactivateLobby());
        shopDeactivated = true;
    }
    if (Player* p = S::Player()) p->ThrowWeapon(currentPosition.x, currentPosition.y);
}

eng::Sequence InGameUI::deactivateLobby() {
    // Set before the keys are hidden and before any wait, so a popup closing during the slide does
    // not show them again.
    lobbyDeactivated = true;
    show(lobbyKeys, false);
    show(lobbyCoins, false);
    eng::Trace::Event("screen", {{"name", "lobby"}, {"state", "closed"}});
    if (levelIndicator) {
        glm::vec3 p = levelIndicator->LocalPosition();
        // Started rather than awaited, so the indicator's 30-unit slide runs alongside the
        // settings button's 150-unit slide below.
        Start(UI::MoveElement(levelIndicator, p, p + glm::vec3(0, 30, 0), 3.0f));
    }
    if (settingsButton) {
        glm::vec3 p = settingsButton->LocalPosition();
        co_await UI::MoveElement(settingsButton, p, p + glm::vec3(0, 150, 0), 3.0f);
    }
}

// ----- popups -----

void InGameUI::setMiscPopupActiveState(eng::Object* popup, bool state) {
    // Opening a popup hides the keys, and closing one brings them back only while the lobby is
    // open. Settings closed after the first throw therefore leave them hidden.
    if (level() >= 2 && (state || !lobbyDeactivated)) show(lobbyKeys, !state);
    show(popup, state);
    if (popup) eng::Trace::Event("screen", {{"name", popup->name}, {"state", state ? "open" : "closed"}});
}

std::string InGameUI::StoreUrl() const { return storeHost + "/store/apps/details?id=" + storeAppId; }

void InGameUI::NavigateToRatings() {
    // The popup closes first, even when no store page is configured and nothing opens afterwards.
    setMiscPopupActiveState(ratingsPopup, false);
    navigateToRatings();
}

void InGameUI::navigateToRatings() {
    // The address needs both parts; with either one empty it would be incomplete, so no page is
    // opened.
    if (storeHost.empty() || storeAppId.empty()) return;
    eng::Trace::Event("open_url", {{"url", StoreUrl()}});
    eng::Window::OpenURL(StoreUrl());
}

void InGameUI::OpenDebugMenu() {
#if SH_DEV_FEATURES
    const bool menuShown = debugMenu && debugMenu->ActiveSelf();
    show(debugMenu, !menuShown);
    // These play widgets take the opposite state of the menu: hidden while it is open and back
    // when it closes.
    show(cameraSlider, menuShown);
    show(levelIndex, menuShown);
    show(progressBar, menuShown);
    eng::Trace::Event("debug_menu", {{"action", menuShown ? "closed" : "opened"}});
#endif
}

float InGameUI::CameraSliderValue() const { return cameraSlider ? cameraSlider->Value() : 0.5f; }

// ----- fades -----

eng::Sequence InGameUI::FadeForeground(FadeType type, float multiplier) { return fadeForeground(type, multiplier); }

eng::Sequence InGameUI::fadeForeground(FadeType type, float multiplier) {
    if (!sceneDarkener) co_return;
    // Clicks are blocked for the whole fade. Only a lighten gives them back at its end; after a
    // darken the canvas stays blocked and the darkener stays drawn until a lighten follows.
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
    sceneDarkener->SetEnabled(true);
    const bool lighten = type == FadeType::Lighten;
    const eng::Color color = sceneDarkener->color;
    float step = 0.0f;
    const float startAlpha = lighten ? 1.0f : 0.0f;
    const float endAlpha = lighten ? 0.0f : 1.0f;
    const char* kind = lighten ? "lighten" : "darken";
    eng::Trace::Event("fade", {{"kind", kind}, {"state", "start"}});
    // Lasts about 1 / multiplier seconds, so a multiplier of 2 takes half a second. The body runs
    // at least once and t is clamped, so the last step lands exactly on the end alpha even after a
    // long frame.
    do {
        step += eng::Time::deltaTime * multiplier;
        float t = std::clamp(step, 0.0f, 1.0f);
        sceneDarkener->color = eng::Color(color.r, color.g, color.b, startAlpha + (endAlpha - startAlpha) * t);
        co_await eng::NextFrame();
    } while (step < 1.0f);
    // What the player sees of it: its own alpha times every canvas group above it, zero when it
    // is not drawn at all.
    float seen = sceneDarkener->object().ActiveInHierarchy() && sceneDarkener->Enabled() ? sceneDarkener->color.a : 0.0f;
    // The walk starts at the darkener's own object, so a group on it counts too. The result is
    // only traced and does not affect the fade.
    for (eng::Object* o = &sceneDarkener->object(); o; o = o->Parent())
        if (const auto* group = o->Get<eng::CanvasGroup>()) seen *= group->alpha;
    eng::Trace::Event("fade", {{"kind", kind}, {"state", "end"}, {"alpha", sceneDarkener->color.a}, {"seen", seen}});
    if (lighten) {
        sceneDarkener->SetEnabled(false);
        if (canvasGroup) canvasGroup->blocksRaycasts = true;
    }
}

eng::Sequence InGameUI::FadeCanvas() { return fadeCanvas(); }

eng::Sequence InGameUI::fadeCanvas() {
    if (!canvasGroup) co_return;
    canvasGroup->blocksRaycasts = false;
    float step = 1.0f;
    while (step > 0.0f) {
        // Two units per second take the alpha from 1 to 0 in about half a second.
        step -= 2.0f * eng::Time::deltaTime;
        canvasGroup->alpha = step;
        co_await eng::NextFrame();
    }
    // Reached one frame after the last alpha step; from here the group's object is off, not merely
    // transparent.
    canvasGroup->object().SetActive(false);
}
