#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace eng {

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    showGraphic();
    auto actions = onValueChanged;
    for (auto& a : actions)
        if (a) a(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    showGraphic();
}

void Toggle::OnCreate() { showGraphic(); }

void Toggle::OnUpdate() {
    // isOn is a plain field that data and tools may set directly; keep the mark in step.
    showGraphic();
    Selectable::OnUpdate();
}

void Toggle::showGraphic() {
    if (graphic) graphic->SetEnabled(isOn);
}

void Toggle::onRelease(glm::vec2, bool overThis) {
    if (overThis && IsInteractable()) SetIsOn(!isOn);
}

}  // namespace eng
