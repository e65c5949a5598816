#pragma once

namespace eng {
class Scene;
class Script;
}  // namespace eng

// The bot's part on advertisement panels: while one is up it waits until the panel's close
// control can be pressed and taps it through the touch input, as a player would.
class AutoPlayAds {
public:
    // True while an advertisement panel is on screen (the bot does nothing else meanwhile).
    static bool Step(eng::Scene& scene, eng::Script* script, double now);
};
