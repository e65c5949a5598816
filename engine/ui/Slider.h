#pragma once
#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/RectNode.h"

namespace eng {

// A horizontal value control. value stays within [minValue, maxValue] (0..1 unless set);
// fillRect is stretched from the left to the value and handleRect sits at it, both through
// their anchors, so their parents define the track. Pressing on the slider jumps to the
// touched point and dragging follows the finger.
class Slider : public Selectable {
    SH_COMPONENT(Slider)
public:
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    RectNode* fillRect = nullptr;
    RectNode* handleRect = nullptr;

    static void Reflect(Fields<Slider>& f) {
        f.Base<Selectable>()
            .Field("value", &Slider::value)
            .Field("minValue", &Slider::minValue)
            .Field("maxValue", &Slider::maxValue)
            .Field("wholeNumbers", &Slider::wholeNumbers)
            .Field("fillRect", &Slider::fillRect)
            .Field("handleRect", &Slider::handleRect);
    }

    std::vector<std::function<void(float)>> onValueChanged;
    void AddListener(std::function<void(float)> action) { onValueChanged.push_back(std::move(action)); }

    float Value() const { return value; }
    // Clamps (and rounds with wholeNumbers); notifies the listeners only when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range, 0..1.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnCreate() override;
    void OnUpdate() override;

protected:
    void onPress(glm::vec2 screenPx) override;
    void onDrag(glm::vec2 screenPx) override;

private:
    float clampValue(float v) const;
    void updateVisuals();
    void followPointer(glm::vec2 screenPx);
};

}  // namespace eng
