/*
 * Drives the in-game interface with simulated touches and checks what it does through traced
 * events, the slider value, label texts and toggle states. The fixture points saving at a
 * temporary folder and collects trace events, then build writes a save, assembles a small scene
 * and runs one frame. Tests queue pointer input, and the engine's event pump hands it over when a
 * frame runs, so a queued touch has no effect until frame is called. Collected events stay for the
 * whole test, even when build is called again for another level.
 */
#include <utility>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEventSystem.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/core/SaveFile.h"
#include "game/core/StaticMethods.h"
#include "game/ui/HapticManager.h"
#include "game/ui/InGameUI.h"
#include "game/ui/KeyHolder.h"
#include "game/ui/SoundManager.h"

using namespace eng;

namespace {
// The trace listener is a plain function, so it reaches the running test's event list through this
// pointer. It is null outside a test, and collect then drops the event.
std::vector<Json>* events = nullptr;
void collect(void*, const Json& e) {
    if (events) events->push_back(e);
}

// A small in-game canvas in code: a button, the slider, texts, the indicator and the toggles.
struct UIFixture : ::testing::Test {
    std::vector<Json> seen;
    std::string dataDir;
    std::unique_ptr<Engine> engine;
    InGameUI* ui = nullptr;
    Object* button = nullptr;

    // The process id in the folder name keeps test processes running at the same time apart. The
    // folder is removed first because an earlier process with the same id may have left a save
    // there. Input is reached through static calls, so it is reset here rather than relying on a
    // new engine.
    void SetUp() override {
        events = &seen;
        Trace::SetListener(collect, nullptr);
        dataDir = (std::filesystem::temp_directory_path() / ("sh-ui-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dataDir);
        SetDataFolderOverride(dataDir);
        Input::Reset();
        Input::SetScreenSize({1080, 1920});
    }
    // The listener is detached and the pointer cleared before the engine goes, so nothing traced
    // during its destruction is added to seen. The level override is put back to -1 because it is
    // static and would carry over into the next test.
    void TearDown() override {
        Trace::SetListener(nullptr, nullptr);
        events = nullptr;
        GameLogic::levelOverride = -1;
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }

    // A level of 0 or more is both written to the save and set as the override; a negative level
    // does neither, which leaves the data folder without a save. The scene is then built in code
    // and run for one frame, so tests start from an interface that has already been updated once.
    void build(int level, bool soundSaved = true, bool hapticSaved = true) {
        if (level >= 0) {
            SaveData d = FirstLaunchSaveData();
            d.level = level;
            d.soundEnabled = soundSaved;
            d.hapticEnabled = hapticSaved;
            d.chestKeyCount = 2;
            std::filesystem::create_directories(dataDir);
            ASSERT_TRUE(WriteSave(SaveFilePath(dataDir), d));
        }
        engine = std::make_unique<Engine>();
        // Queued touches run in the order they were queued, then the queue is emptied so that none
        // is delivered twice.
        engine->systems.pumpEvents = [this] {
            for (auto& f : pending) f();
            pending.clear();
        };
        Scene& s = engine->GetScene();
        s.Create("events")->Add<UIEventSystem>();
        Object* canvas = s.Create("Canvas");
        canvas->Add<Canvas>()->SetScreenSize({1080, 1920});
        canvas->Add<RectNode>()->Fill();
        auto* group = canvas->Add<CanvasGroup>();
        auto child = [&](const char* name, glm::vec2 pos, glm::vec2 size) {
            Object* o = s.Create(name, canvas);
            auto* r = o->Add<RectNode>();
            r->anchoredPosition = pos;
            r->sizeDelta = size;
            return o;
        };
        button = child("Button", {400, 800}, {200, 120});
        button->Add<Image>();
        button->Add<Button>();
        Object* sliderObj = child("Slider", {0, -800}, {600, 40});
        auto* slider = sliderObj->Add<Slider>();
        Object* caption = child("Caption", {0, 600}, {600, 100});
        auto* captionText = caption->Add<Text>();
        Object* hudLevel = child("HudLevel", {0, 700}, {600, 100});
        auto* hudText = hudLevel->Add<Text>();
        Object* left = child("Left", {0, 500}, {600, 100});
        auto* leftText = left->Add<Text>();
        Object* bar = child("Bar", {0, 400}, {600, 40});
        auto* scroll = bar->Add<Scrollbar>();
        Object* ind = child("Indicator", {0, 300}, {600, 100});
        std::vector<Image*> slots;
        for (int i = 0; i < 5; ++i) {
            Object* o = s.Create("Slot" + std::to_string(i), ind);
            o->Add<RectNode>();
            auto* img = o->Add<Image>();
            // The slots are not raycast targets, so these images cannot take a touch meant for the
            // play area.
            img->raycastTarget = false;
            slots.push_back(img);
        }
        for (Image* i : {button->Get<Image>()}) (void)i;
        auto toggle = [&](const char* name, glm::vec2 pos) {
            Object* o = child(name, pos, {120, 80});
            auto* t = o->Add<Toggle>();
            // The toggles start locked so that a test can see the interface unlock them later.
            t->interactable = false;
            return t;
        };
        Object* keysObj = child("LobbyKeys", {-300, 800}, {300, 100});
        auto* keys = keysObj->Add<KeyHolder>();
        keys->holder = keysObj;
        for (int i = 0; i < 3; ++i) {
            Object* k = s.Create("Key" + std::to_string(i), keysObj);
            k->Add<RectNode>();
            keys->coloredKeys.push_back(k);
        }
        Object* settings = child("SettingsPopup", {0, 0}, {800, 800});
        // Authored fields are in place before the creation step, as when loaded from a template.
        Object* uiObj = s.Create("InGameUI", canvas);
        uiObj->SetActive(false);
        ui = uiObj->Add<InGameUI>();
        ui->cameraSlider = slider;
        ui->currentLevelText = captionText;
        ui->levelIndex = hudText;
        ui->objectsLeftText = leftText;
        ui->progressBar = scroll;
        ui->canvasGroup = group;
        ui->levelIndicatorImages = slots;
        // The indicator test refers to these by index: 0 for slots before the current one, 1 for
        // the current slot, 2 for later slots and 3 for the last slot when it is not current.
        ui->levelIndicatorColors = {Color(0, 1, 0), Color(1, 1, 0), Color(0.5f, 0.5f, 0.5f), Color(1, 0, 0)};
        ui->soundToggle = toggle("Sound", {-200, -200});
        ui->hapticToggle = toggle("Haptic", {200, -200});
        ui->lobbyKeys = keys;
        ui->settingsPopup = settings;
        uiObj->SetActive(true);
        // Set before GameLogic is added below, so the override is in place from that component's
        // creation on.
        if (level >= 0) GameLogic::levelOverride = level;
        Object* registry = s.Create("Registry");
        registry->Add<S>();
        registry->Add<StaticMethods>();
        registry->Add<GameLogic>();
        frame();
    }
    // Touches reach the input state where the platform's do: at the start of the frame.
    std::vector<std::function<void()>> pending;
    void down(glm::vec2 p) { pending.push_back([p] { Input::PointerDown(0, p); }); }
    void move(glm::vec2 p) { pending.push_back([p] { Input::PointerMove(0, p); }); }
    void up(glm::vec2 p) { pending.push_back([p] { Input::PointerUp(0, p); }); }
    void frame(float dt = 1.0f / 60.0f) { engine->RunFrame(dt); }
    // Counts over the whole test so far, so a test that repeats an action compares the count
    // before and after it.
    int count(const std::string& ev) const {
        int n = 0;
        for (auto& e : seen) n += e["ev"] == ev;
        return n;
    }
    // A touch from `from` moving to `to` over a few frames, then lifted (y-up screen pixels).
    void touch(glm::vec2 from, glm::vec2 to, int moveFrames = 4) {
        down(from);
        frame();
        for (int i = 1; i <= moveFrames; ++i) {
            move(from + (to - from) * (float(i) / moveFrames));
            frame();
        }
        up(to);
        frame();
        frame();
        frame();
    }
};
}  // namespace

// Horizontal travel of up to and including 50 px, either way, is a tap, and 51 px is a swipe.
// Vertical travel does not count: 50 px across with 300 px up still throws.
TEST_F(UIFixture, TapVersusSwipeByHorizontalTravel) {
    build(10);
    struct Case {
        float dx, dy;
        bool throws;
    } cases[] = {{49, 0, true}, {50, 300, true}, {-50, 0, true}, {51, 0, false}, {-80, 10, false}};
    for (const Case& c : cases) {
        int taps = count("tap");
        // The swipes come last in the table, and each tap is compared with the slider value just
        // before it, not with a fixed number.
        float before = ui->CameraSliderValue();
        touch({540, 960}, {540 + c.dx, 960 + c.dy});
        EXPECT_EQ(count("tap") - taps, c.throws ? 1 : 0) << c.dx << "," << c.dy;
        if (c.throws) {
            EXPECT_EQ(ui->CameraSliderValue(), before) << "a tap does not turn";
        }
    }
}

TEST_F(UIFixture, TouchStartingOnAButtonNeitherThrowsNorTurnsAndLockedScreenDropsTouches) {
    build(10);
    int clicks = 0;
    button->Get<Button>()->AddListener([&] { ++clicks; });
    UIRect r = button->Get<RectNode>()->Rect();
    glm::vec2 onButton = r.min + (r.max - r.min) * 0.5f;
    // Ten pixels is well within the tap limit, so this touch would throw if it had started off the
    // button. The missing tap therefore comes from where the touch began.
    touch(onButton, onButton + glm::vec2(10, 0));
    EXPECT_EQ(clicks, 1) << "the button got the press";
    EXPECT_EQ(count("tap"), 0);
    // 0.5 is the slider's value before any turn.
    EXPECT_EQ(ui->CameraSliderValue(), 0.5f);
    ui->screenLocked = true;
    touch({540, 960}, {540, 960});
    EXPECT_EQ(count("tap"), 0);
    ui->screenLocked = false;
    // The same touch as the dropped one, so the lock is the one thing that differs. The total of 1
    // also shows that the dropped touch is not replayed after unlocking.
    touch({540, 960}, {540, 960});
    EXPECT_EQ(count("tap"), 1);
}

// Both taps throw, but the lobby's closed event may appear once, so the second tap must not close
// it again.
TEST_F(UIFixture, FirstTapClosesTheLobbyOnce) {
    build(10);
    touch({540, 960}, {540, 960});
    touch({300, 960}, {300, 960});
    EXPECT_EQ(count("tap"), 2);
    int closes = 0;
    for (auto& e : seen) closes += e["ev"] == "screen" && e["name"] == "lobby" && e["state"] == "closed";
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(ui->ShopDeactivated());
}

TEST_F(UIFixture, SliderFollowsTheFingerByGainTimesTravelTimesFrameTimeAndClamps) {
    build(10);
    const float dt = 1.0f / 60.0f;
    down({500, 900});
    frame(dt);
    move({560, 900});  // past the margin: this frame does not move the slider
    frame(dt);
    EXPECT_EQ(ui->CameraSliderValue(), 0.5f);
    move({660, 900});  // 100 px more
    frame(dt);
    // At 60 frames per second 100 px gives 100 * -0.036 / 60 = -0.06, so the slider goes from 0.5
    // to about 0.44. Moving the finger right lowers the value.
    EXPECT_NEAR(ui->CameraSliderValue(), 0.5f + 100.0f * -0.036f * dt, 1e-6f);
    // Each 50 px step takes off 0.03, so about 15 steps reach 0 and the rest push against the
    // lower limit. The positions run far past the screen's width, and the value must still be
    // exactly 0.
    for (int i = 0; i < 200; ++i) {
        move({660.0f + 50.0f * float(i + 1), 900});
        frame(dt);
    }
    EXPECT_EQ(ui->CameraSliderValue(), 0.0f);
    up({700, 900});
    frame(dt);
    frame(dt);
    EXPECT_EQ(count("tap"), 0);
}

// The caption shows the level plus one, and the current slot is the level modulo 5. Level 12 gives
// slot 2: two slots before it in colour 0, the slot itself in 1, the next in 2 and the last in 3.
// Levels 4 and 9 land on the last slot, where the current colour wins over colour 3.
TEST_F(UIFixture, LevelCaptionAndIndicator) {
    struct Case {
        int level;
        const char* caption;
        int colours[5];
    } cases[] = {
        {0, "关卡1", {1, 2, 2, 2, 3}},  {3, "关卡4", {0, 0, 0, 1, 3}}, {4, "关卡5", {0, 0, 0, 0, 1}},
        {9, "关卡10", {0, 0, 0, 0, 1}}, {12, "关卡13", {0, 0, 1, 2, 3}},
        // The largest level a file can hold: the number shown is one more, without overflow.
        {2147483647, "关卡2147483648", {0, 0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        build(c.level);
        EXPECT_EQ(ui->currentLevelText->text, c.caption);
        EXPECT_EQ(ui->levelIndex->text, c.caption);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(ui->levelIndicatorImages[size_t(i)]->color, ui->levelIndicatorColors[size_t(c.colours[i])])
                << "level " << c.level << " slot " << i;
        // Assigning a new engine in build would construct it before the old one is destroyed, so
        // the old one is dropped first. The ui and button pointers dangle until build sets them
        // again.
        engine.reset();
    }
}

TEST_F(UIFixture, ObjectsLeftTextAndTogglesAfterTheLobbysFirstSecond) {
    for (bool saved : {true, false}) {
        // The switches are static and outlive the engine. Starting both at true makes the pass
        // with a saved false meaningful: the toggle first shows true and must then change to the
        // saved value.
        SoundManager::SoundEnabled = true;
        HapticManager::HapticEnabled = true;
        build(3, saved, saved);
        EXPECT_FALSE(ui->soundToggle->interactable);
        EXPECT_TRUE(ui->soundToggle->IsOn()) << "before the first second the toggles mirror the class-wide switches";
        // Together with the frame inside build this makes 63 frames, about 1.05 s, just past the
        // first second.
        for (int i = 0; i < 62; ++i) frame();
        EXPECT_TRUE(ui->soundToggle->interactable);
        EXPECT_TRUE(ui->hapticToggle->interactable);
        EXPECT_EQ(ui->soundToggle->IsOn(), saved);
        EXPECT_EQ(ui->hapticToggle->IsOn(), saved);
        EXPECT_EQ(SoundManager::SoundEnabled, saved) << "the live toggle writes the switch";
        // Scenery pieces can take the count below zero after the win; the label stops at 0.
        for (auto [count, label] : {std::pair{7, "7件物品剩余"}, {1, "1件物品剩余"}, {0, "0件物品剩余"},
                                    {-1, "0件物品剩余"}, {-12, "0件物品剩余"}}) {
            // Here count is the loop's number and hides the fixture's method of the same name.
            ui->DisplayObjectsLeftCount(count);
            EXPECT_EQ(ui->objectsLeftText->text, label) << count;
        }
        // The label's object stays active even after counts of zero and below.
        EXPECT_TRUE(ui->objectsLeftText->object().ActiveSelf());
        engine.reset();
    }
}
