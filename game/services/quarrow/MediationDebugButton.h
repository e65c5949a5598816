#pragma once
// Development builds only: the hidden switch of the mediation debugger.
#if SH_DEV_FEATURES
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

// On a hidden control: ten taps, each within half a second of the one before, open the mediation
// SDK's debugger (once the SDK is initialised); a pause of half a second starts the count again.
class MediationDebugButton : public eng::Component {
    SH_COMPONENT(MediationDebugButton)
public:
    static constexpr const char* TemplateName = "Quarrow/MediationDebugButton";
    static void Reflect(eng::Fields<MediationDebugButton>& f) {}

    void OnCreate() override;
    void OnStart() override;
    void ShowMediationDebugger();
    int TapCount() const { return tapCount; }

private:
    eng::Sequence countDown();
    int tapCount = 0;
    float timer = 0.0f;
};
#endif
