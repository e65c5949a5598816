#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

// The game's side of the maker's cross-promotion and consent services. On the first level load of
// a program run it asks for the maker's promotion interstitial and prepares the square; its object
// is then kept across scene loads (the copies later scenes bring do nothing and go with them). The
// settings popup's privacy button opens the consent window.
class QuarrowModules : public eng::Component {
    SH_COMPONENT(QuarrowModules)
public:
    static void Reflect(eng::Fields<QuarrowModules>& f) {}

    // How many times the start-up promotion has been asked for in this run (0 or 1).
    static inline int numberOfLevelLoads = 0;

    // First frame: binds the privacy button of this scene's settings popup, then the once-per-run
    // start-up.
    void OnStart() override;
    // Opens the consent window.
    static void ShowGDPR();
    static void ShowSquare();
    // Hides the square and prepares the next one at once.
    static void HideSquare();

private:
    // The start-up promotion closed: a screen press pending from before it opened is dropped.
    static void onInterstitialClosed();
};
