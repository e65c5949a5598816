#pragma once
#include <string>

namespace eng {
class Scene;
class Script;
}  // namespace eng

// The bot's part on advertisement panels, the maker's promotion screen and the consent window:
// while one is up it waits until the control it wants can be pressed and taps it through the
// touch input, as a player would.
class AutoPlayAds {
public:
    // How the bot answers the consent window: "yes", "no", or empty (it refuses).
    static inline std::string consentAnswer;
    // True while an advertisement panel is on screen (the bot does nothing else meanwhile).
    static bool Step(eng::Scene& scene, eng::Script* script, double now);
    // True while any panel the bot knows is on screen: the level-end screens under it wait.
    static bool PanelOpen(eng::Scene& scene);
};
