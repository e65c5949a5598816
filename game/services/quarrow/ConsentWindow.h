#pragma once
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace eng {
class Button;
}

// The in-game consent window (template "Quarrow/ConsentWindow"): asks the player whether the
// game may use analytics and personalised advertisements, and hands the answer to the promotion
// library, which stores it. It survives scene loads until answered; it waits for the player.
class ConsentWindow : public eng::Component {
    SH_COMPONENT(ConsentWindow)
public:
    static constexpr const char* TemplateName = "Quarrow/ConsentWindow";

    eng::Button* acceptButton = nullptr;
    eng::Button* refuseButton = nullptr;
    static void Reflect(eng::Fields<ConsentWindow>& f);

    // Opens the window unless one is open already.
    static void Open();
    static bool IsOpen() { return open != nullptr; }

    // An answer given without the window (a run with nobody to ask): the window answers it at once.
    static inline std::optional<bool> automaticAnswer;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void answer(bool accepted);
    static inline ConsentWindow* open = nullptr;
    bool answered = false;
};
