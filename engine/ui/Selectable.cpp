/*
 * Keeps the pressed state of a control and turns it into a tint and a scale. Pointer calls change
 * the state, pass the event to the derived control's hooks and refresh the look with a zero time
 * step, so it changes at once without advancing the swing. OnUpdate then moves the swing on in
 * unscaled time.
 */
#include "engine/ui/Selectable.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UIEventSystem.h"

namespace eng {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(object()); }

Graphic* Selectable::target() const { return targetGraphic ? targetGraphic : object().Get<Graphic>(); }

void Selectable::PointerDown(glm::vec2 p) {
    pressed = true;
    punchTime = -1.0f;
    onPress(p);
    applyTransition(0.0f);
}

void Selectable::PointerDrag(glm::vec2 p) {
    if (pressed) onDrag(p);
}

void Selectable::PointerUp(glm::vec2 p, bool overThis) {
    if (!pressed) return;
    pressed = false;
    // Starts the swing wherever the finger was lifted; overThis matters only to onRelease.
    if (transition == Transition::ScalePunch) punchTime = 0.0f;
    onRelease(p, overThis);
    applyTransition(0.0f);
}

void Selectable::PointerCancel() {
    pressed = false;
    applyTransition(0.0f);
}

void Selectable::OnUpdate() { applyTransition(Time::unscaledDeltaTime); }

void Selectable::OnDisable() {
    // The event system must drop its reference here as well as on destruction.
    UIEventSystem::Forget(this);
    pressed = false;
    punchTime = -1.0f;
    if (RectNode* r = object().Get<RectNode>()) r->feedbackScale = 1.0f;
}

void Selectable::OnDestroy() { UIEventSystem::Forget(this); }

void Selectable::applyTransition(float dt) {
    bool usable = IsInteractable();
    if (Graphic* g = target()) {
        if (transition == Transition::ColorTint) g->tint = !usable ? disabledColor : pressed ? pressedColor : normalColor;
        else if (!usable) g->tint = disabledColor;
        else g->tint = Color{};
    }
    RectNode* r = object().Get<RectNode>();
    if (!r) return;
    if (transition != Transition::ScalePunch) {
        r->feedbackScale = 1.0f;
        return;
    }
    if (pressed && usable) {
        r->feedbackScale = pressedScale;
    } else if (punchTime >= 0.0f && punchDuration > 0.0f) {
        // From the pressed size up past rest to punchScale and back to 1, as a damped swing.
        float t = std::min(punchTime / punchDuration, 1.0f);
        float swing = std::sin(t * 3.14159265f) * (punchScale - 1.0f) * (1.0f - t * 0.5f);
        // With the default scales, t = 0 gives 1 + 0 - 0.08 = 0.92, matching the pressed size
        // without a jump. This term is gone by t = 0.25, where the swing alone gives about 1.05.
        float settle = (pressedScale - 1.0f) * std::max(0.0f, 1.0f - t * 4.0f);
        r->feedbackScale = 1.0f + swing + settle;
        punchTime += dt;
        if (t >= 1.0f) {
            punchTime = -1.0f;
            r->feedbackScale = 1.0f;
        }
    } else {
        r->feedbackScale = 1.0f;
    }
}

}  // namespace eng
