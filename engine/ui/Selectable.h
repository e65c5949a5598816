#pragma once
#include <glm/vec2.hpp>

#include "engine/scene/Reflect.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class Transition {
    None,
    ColorTint,   // the target graphic is tinted while pressed or disabled
    ScalePunch,  // the element shrinks while pressed and springs back past its size on release
};

// Base of the controls that take touches (button, toggle, slider, scrollbar). The event system
// sends the pointer here: the press, each frame's drag while held, and the release, with
// whether the release happened over this same control.
class Selectable : public Component {
    SH_COMPONENT(Selectable)
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Graphic* targetGraphic = nullptr;  // none: the graphic on the same object
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.92f;
    float punchScale = 1.08f;
    float punchDuration = 0.25f;  // seconds from release back to rest

    static void Reflect(Fields<Selectable>& f) {
        f.Field("interactable", &Selectable::interactable)
            .Field("transition", &Selectable::transition)
            .Field("targetGraphic", &Selectable::targetGraphic)
            .Field("normalColor", &Selectable::normalColor)
            .Field("pressedColor", &Selectable::pressedColor)
            .Field("disabledColor", &Selectable::disabledColor)
            .Field("pressedScale", &Selectable::pressedScale)
            .Field("punchScale", &Selectable::punchScale)
            .Field("punchDuration", &Selectable::punchDuration);
    }

    // Own flag and every canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }

    // ----- from the event system -----
    void PointerDown(glm::vec2 screenPx);
    void PointerDrag(glm::vec2 screenPx);
    void PointerUp(glm::vec2 screenPx, bool overThis);
    // The press ended without a release (the touch was cancelled or the control went away).
    void PointerCancel();

    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual void onPress(glm::vec2 screenPx) {}
    virtual void onDrag(glm::vec2 screenPx) {}
    virtual void onRelease(glm::vec2 screenPx, bool overThis) {}
    // Applies the look of the current state; called every frame.
    void applyTransition(float dt);
    Graphic* target() const;

private:
    bool pressed = false;
    float punchTime = -1.0f;  // seconds since release while springing back, <0 when at rest
};

}  // namespace eng

SH_ENUM(eng::Transition, "None", "ColorTint", "ScalePunch");
