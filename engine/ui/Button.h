#pragma once
#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"

namespace eng {

// A control that runs its actions when a touch that began on it is lifted over it.
class Button : public Selectable {
    SH_COMPONENT(Button)
public:
    static void Reflect(Fields<Button>& f) { f.Base<Selectable>(); }

    // Bound by the scene's code; run in order on every click.
    std::vector<std::function<void()>> onClick;

    void AddListener(std::function<void()> action) { onClick.push_back(std::move(action)); }
    // Run when a touch goes down on the button (while it is interactable), before any release.
    std::vector<std::function<void()>> onDown;
    void AddPressListener(std::function<void()> action) { onDown.push_back(std::move(action)); }
    // Runs the click actions as a tap would (for code and tests that drive the button).
    void Click();

protected:
    void onPress(glm::vec2 screenPx) override;
    void onRelease(glm::vec2 screenPx, bool overThis) override;
};

}  // namespace eng
