/*
 * Shows MediationSdk::DebuggerText() in a panel, rebuilt on each update; the close button traces
 * the closing and destroys the panel's own object.
 */
#include "engine/sdk/MediationDebuggerView.h"

#include "engine/core/Trace.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace sdk {

void MediationDebuggerView::Reflect(eng::Fields<MediationDebuggerView>& f) {
    f.Field("body", &MediationDebuggerView::body).Field("closeButton", &MediationDebuggerView::closeButton);
}

void MediationDebuggerView::OnCreate() {
    if (closeButton) closeButton->AddListener([this] {
        eng::Trace::Event("screen", {{"name", "mediation_debugger"}, {"state", "closed"}});
        scene().Destroy(&object());
    });
    // Fills the text at once, so the panel need not wait for its first update.
    OnUpdate();
}

void MediationDebuggerView::OnUpdate() {
    if (body) body->SetText(MediationSdk::DebuggerText());
}

}  // namespace sdk
