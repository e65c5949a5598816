#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

// The game's side of the maker's consent service: the settings popup's privacy button opens the
// consent window.
class QuarrowModules : public eng::Component {
    SH_COMPONENT(QuarrowModules)
public:
    static void Reflect(eng::Fields<QuarrowModules>& f) {}

    // Binds the privacy button of the settings popup (the HUD's gdprButton) before the first frame.
    void OnStart() override;
    // Opens the consent window.
    static void ShowGDPR();
};
