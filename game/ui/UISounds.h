#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

// The interface's own sounds, under the same sound switch as the game's: a click for every
// button, a tick for a switch the player flips, a whoosh when a popup opens. They play on a
// source of their own, so they never cut off a throw, hit, break or explosion sound.
class UISounds : public eng::Component {
    SH_COMPONENT(UISounds)
public:
    eng::AudioSource* source = nullptr;
    eng::AudioClip* click = nullptr;
    eng::AudioClip* toggle = nullptr;
    eng::AudioClip* popup = nullptr;

    static void Reflect(eng::Fields<UISounds>& f);

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // Plays `clip` when the sound switch is on (no-op without an instance).
    static void Play(eng::AudioClip* UISounds::*which);

private:
    void watch();
    void play(eng::AudioClip* clip);
    // Scene objects named "...Popup" and whether each was shown last frame.
    std::vector<eng::Object*> popups;
    std::vector<bool> shown;
    static inline UISounds* instance = nullptr;
};
