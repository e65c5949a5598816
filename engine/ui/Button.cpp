#include "engine/ui/Button.h"

namespace eng {

void Button::Click() {
    // A copy, so an action may add or clear listeners without breaking this loop.
    auto actions = onClick;
    for (auto& a : actions)
        if (a) a();
}

void Button::onPress(glm::vec2) {
    if (!IsInteractable()) return;
    auto actions = onDown;
    for (auto& a : actions)
        if (a) a();
}

void Button::onRelease(glm::vec2, bool overThis) {
    if (overThis && IsInteractable()) Click();
}

}  // namespace eng
