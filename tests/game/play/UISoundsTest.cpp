// The interface's sounds: a click per button, a tick only for a switch a finger flips (the lobby
// sets the switches from the save too), a whoosh when a popup opens, all under the sound switch
// and on a source of their own.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UISounds.h"
#include "tests/game/play/PlayFixture.h"

namespace {

class UISoundsTest : public PlayFixture {
protected:
    void SetUp() override {
        eng::Input::Reset();
        button = scene.Create("Button")->Add<eng::Button>();
        toggle = scene.Create("Switch")->Add<eng::Toggle>();
        popup = scene.Create("SettingsPopup");
        popup->SetActive(false);
        eng::Object* o = scene.Create("Interface");
        auto* source = o->Add<eng::AudioSource>();
        sounds = o->Add<UISounds>();
        sounds->source = source;
        sounds->click = MakeClip("ui_click");
        sounds->toggle = MakeClip("ui_toggle");
        sounds->popup = MakeClip("ui_whoosh");
        Run(1);
    }
    void TearDown() override { eng::Input::Reset(); }

    size_t count(const std::string& clip) const { return Sounds(clip).size(); }

    eng::Button* button = nullptr;
    eng::Toggle* toggle = nullptr;
    eng::Object* popup = nullptr;
    UISounds* sounds = nullptr;
};

TEST_F(UISoundsTest, ButtonsClickSwitchesTickUnderAFingerAndPopupsWhoosh) {
    SoundManager::SoundEnabled = true;
    button->Click();
    EXPECT_EQ(count("ui_click"), 1u);

    toggle->SetIsOn(!toggle->IsOn());
    EXPECT_EQ(count("ui_toggle"), 0u) << "code setting a switch makes no sound";
    eng::Input::PointerDown(0, {10.0f, 10.0f});
    Run(1);
    toggle->SetIsOn(!toggle->IsOn());
    EXPECT_EQ(count("ui_toggle"), 1u) << "a switch flipped under a finger ticks";
    eng::Input::PointerUp(0, {10.0f, 10.0f});
    Run(2);

    popup->SetActive(true);
    Run(1);
    Run(1);
    EXPECT_EQ(count("ui_whoosh"), 1u) << "once per opening";
    popup->SetActive(false);
    Run(1);
    popup->SetActive(true);
    Run(1);
    EXPECT_EQ(count("ui_whoosh"), 2u);
}

TEST_F(UISoundsTest, TheSoundSwitchSilencesThemAll) {
    SoundManager::SoundEnabled = false;
    button->Click();
    popup->SetActive(true);
    Run(2);
    EXPECT_EQ(count("ui_"), 0u);
}

}  // namespace
