#pragma once
#include <string>

namespace eng {
class Script;
class Object;
}  // namespace eng

// The bot's side of the screens between the rooms: the rating popup, the level-end popup and the
// reward screen after it, the advertisement panel. It finds their buttons through the canvas and
// taps them through the touch input; where a screen offers an advertisement or a decline, a seeded
// draw chooses. Step returns true while a screen is up (the bot then throws nothing).
class AutoPlayScreens {
public:
    bool Step(eng::Script& script, double now);

    // The screen the bot sees now ("" when none), for its trace and the tests.
    static std::string VisibleScreen();

private:
    bool tap(eng::Script& script, double now, eng::Object* button, const char* screen, const char* action);
    bool choose(const std::string& screen);

    double nextTap = 0.0;
    std::string decidedFor;  // the screen instance the current decision belongs to
    bool takeAd = false;
    int chestRoomBatch = -1;  // refills seen in the chest room the decision belongs to
    long sceneSerial = -1;
    std::string lastScreen;
};
