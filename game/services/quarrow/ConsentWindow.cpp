/*
 * Creates the consent window from its template and carries one answer from it to the promotion
 * library. The instance registers itself in a static pointer when created and clears it when
 * destroyed, which is how Open() knows that a window is up.
 */
#include "game/services/quarrow/ConsentWindow.h"

#include "engine/assets/Asset.h"
#include "engine/core/Trace.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/sdk/PromotionLibrary.h"
#include "engine/ui/Button.h"
#include "game/services/quarrow/QuarrowLog.h"

void ConsentWindow::Reflect(eng::Fields<ConsentWindow>& f) {
    f.Field("acceptButton", &ConsentWindow::acceptButton).Field("refuseButton", &ConsentWindow::refuseButton);
}

void ConsentWindow::Open() {
    if (open) return;
    eng::Scene* scene = eng::Scene::Current();
    eng::Template* t = eng::Assets::Find<eng::Template>(TemplateName);
    if (!scene || !t) {
        quarrow::Log(std::string("the consent window ") + TemplateName + " cannot be shown", quarrow::LogLevel::ERROR);
        return;
    }
    eng::Object* o = scene->Instantiate(*t);
    o->SurviveLoads();
    eng::Trace::Event("screen", {{"name", "consent"}, {"state", "open"}});
}

void ConsentWindow::OnCreate() {
    open = this;
    if (acceptButton) acceptButton->AddListener([this] { answer(true); });
    if (refuseButton) refuseButton->AddListener([this] { answer(false); });
}

void ConsentWindow::OnStart() {
    // An automatic answer takes the same path as a button press, so it is traced and handed over
    // alike.
    if (automaticAnswer) answer(*automaticAnswer);
}

void ConsentWindow::OnDestroy() {
    // Only the registered window clears the pointer, so another instance going away cannot
    // unregister it.
    if (open == this) open = nullptr;
}

void ConsentWindow::answer(bool accepted) {
    // The first answer wins; a second press before the window is gone changes nothing.
    if (answered) return;
    answered = true;
    eng::Trace::Event("screen", {{"name", "consent"}, {"state", "closed"}, {"accepted", accepted}});
    sdk::PromotionLibrary::AnswerGdprWindow(accepted);
    scene().Destroy(&object());
}
