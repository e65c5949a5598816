#pragma once
#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/RectNode.h"

namespace eng {

// A horizontal bar whose handle covers `size` of the track (0..1) and sits at `value` (0 left,
// 1 right). Progress bars use it with value 0 and the progress as size. numberOfSteps above 1
// snaps value to that many evenly spaced stops.
class Scrollbar : public Selectable {
    SH_COMPONENT(Scrollbar)
public:
    float value = 0.0f;
    float size = 0.2f;
    int numberOfSteps = 0;
    RectNode* handleRect = nullptr;

    static void Reflect(Fields<Scrollbar>& f) {
        f.Base<Selectable>()
            .Field("value", &Scrollbar::value)
            .Field("size", &Scrollbar::size)
            .Field("numberOfSteps", &Scrollbar::numberOfSteps)
            .Field("handleRect", &Scrollbar::handleRect);
    }

    std::vector<std::function<void(float)>> onValueChanged;
    void AddListener(std::function<void(float)> action) { onValueChanged.push_back(std::move(action)); }

    float Value() const { return value; }
    float Size() const { return size; }
    // Clamps to 0..1 and snaps to the steps; notifies only on change.
    void SetValue(float v);
    void SetSize(float s);

    void OnCreate() override;
    void OnUpdate() override;

protected:
    void onPress(glm::vec2 screenPx) override;
    void onDrag(glm::vec2 screenPx) override;

private:
    float snap(float v) const;
    void updateVisuals();
    float pointerValue(glm::vec2 screenPx) const;

    float grabOffset = 0.0f;  // where on the handle the finger holds it, as a value offset
};

}  // namespace eng
