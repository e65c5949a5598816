#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace eng {
class Text;
class Button;
}  // namespace eng

namespace sdk {

// The offline mediation SDK's debugger panel (template "sdk/MediationDebugger"): the SDK's state
// and every ad unit's, refreshed each frame, and a close control.
class MediationDebuggerView : public eng::Component {
    SH_COMPONENT(MediationDebuggerView)
public:
    eng::Text* body = nullptr;
    eng::Button* closeButton = nullptr;
    static void Reflect(eng::Fields<MediationDebuggerView>& f);

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace sdk
