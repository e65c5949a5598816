#pragma once
#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "game/debug/AutoPlayScreens.h"

namespace eng {
class Engine;
class Script;
}  // namespace eng

// A bot for headless runs and demos: every half second it picks a counting object that is still
// whole, projects its centre to the screen and taps there through the touch input, as a finger would.
class AutoPlay : public eng::Component {
    SH_COMPONENT(AutoPlay)
public:
    float interval = 0.5f;
    static void Reflect(eng::Fields<AutoPlay>& f) { f.Field("interval", &AutoPlay::interval); }

    // Adds the bot to the running game; it survives level reloads. Taps go into the engine's
    // scripted input (one is made if the run has none).
    static void Attach(eng::Engine& engine);

    void OnUpdate() override;

private:
    void sweep(glm::vec2 screen);

    eng::Script* script = nullptr;
    AutoPlayScreens screens;
    bool sweepRight = true;
    double nextTap = 1.5;  // let the lobby fade in first
};
