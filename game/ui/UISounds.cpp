/*
 * Gives the scene's buttons and toggles their sounds through listeners added once at start, and
 * finds popup openings by comparing each popup's visibility with the last frame's. The listeners
 * go through the static Play, which does nothing without an instance; the private play then tests
 * the sound switch, the source and the clip.
 */
#include "game/ui/UISounds.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/ui/SoundManager.h"

namespace {
bool endsWith(const std::string& s, const std::string& tail) {
    // The length test must come first: for a shorter name the unsigned subtraction would wrap.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void collectPopups(eng::Object& o, std::vector<eng::Object*>& out) {
    // A match does not end the descent, so popups nested in other popups are collected too.
    if (endsWith(o.name, "Popup")) out.push_back(&o);
    for (eng::Object* child : o.Children())
        if (child) collectPopups(*child, out);
}
}  // namespace

void UISounds::Reflect(eng::Fields<UISounds>& f) {
    f.Field("source", &UISounds::source)
        .Field("click", &UISounds::click)
        .Field("toggle", &UISounds::toggle)
        .Field("popup", &UISounds::popup);
}

void UISounds::OnStart() {
    instance = this;
    watch();
}

void UISounds::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UISounds::Play(eng::AudioClip* UISounds::*which) {
    // The member pointer is resolved at play time, so listeners need no pointer to the component
    // and use the current instance's clip.
    if (instance) instance->play(instance->*which);
}

void UISounds::play(eng::AudioClip* clip) {
    if (!SoundManager::SoundEnabled || !source || !clip) return;
    source->PlayOneShot(clip);
}

void UISounds::watch() {
    // The search runs once, so a button or toggle created later gets no sound from here.
    std::vector<eng::Button*> buttons;
    scene().FindAll(buttons, true);
    for (eng::Button* b : buttons) b->AddListener([] { Play(&UISounds::click); });
    std::vector<eng::Toggle*> toggles;
    scene().FindAll(toggles, true);
    // Code sets the switches too (the lobby mirrors the saved settings); only a finger's flip ticks.
    for (eng::Toggle* t : toggles)
        t->AddListener([](bool) {
            if (eng::Input::TouchCount() > 0 || eng::Input::PrimaryButton()) Play(&UISounds::toggle);
        });
    popups.clear();
    for (eng::Object* root : scene().Roots())
        if (root) collectPopups(*root, popups);
    shown.assign(popups.size(), false);
    // Recording the starting state keeps a popup that is already open from sounding on the first
    // update.
    for (size_t i = 0; i < popups.size(); ++i) shown[i] = popups[i]->ActiveInHierarchy();
}

void UISounds::OnUpdate() {
    // The popups are kept as raw pointers and read every frame, so they must live as long as this
    // component.
    for (size_t i = 0; i < popups.size(); ++i) {
        const bool now = popups[i]->ActiveInHierarchy();
        // Only the change from hidden to shown plays; a popup that stays open is silent until it
        // has been closed and opened again.
        if (now && !shown[i]) play(popup);
        shown[i] = now;
    }
}
