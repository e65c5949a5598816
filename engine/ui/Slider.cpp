/*
 * Turns touches and direct sets into a bounded value and shows it through the anchors of two
 * rects. A press or drag becomes a fraction of the track and goes through SetNormalizedValue to
 * SetValue, which clamps, moves the anchors and then calls the listeners. OnUpdate applies the
 * anchors again, so a value field written directly still shows.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"
#include "engine/ui/RectNode.h"

namespace eng {

float Slider::clampValue(float v) const {
    // std::clamp needs low <= high, so limits given in reverse are put in order first.
    float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    v = std::clamp(v, low, high);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    float next = clampValue(v);
    if (next == value) return;
    value = next;
    updateVisuals();
    // Loops over a copy, because a listener that calls AddListener could reallocate the vector
    // under the loop.
    auto actions = onValueChanged;
    for (auto& a : actions)
        if (a) a(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = clampValue(v);
    updateVisuals();
}

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero. Reversed ones work: from 10 to 0, a value of 8 gives (8 -
    // 10) / (0 - 10) = 0.2.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::OnCreate() { SetValueWithoutNotify(value); }

void Slider::OnUpdate() {
    updateVisuals();
    Selectable::OnUpdate();
}

void Slider::updateVisuals() {
    float t = NormalizedValue();
    if (fillRect) {
        fillRect->anchorMin.x = 0.0f;
        fillRect->anchorMax.x = t;
    }
    if (handleRect) {
        handleRect->anchorMin.x = t;
        handleRect->anchorMax.x = t;
    }
}

void Slider::followPointer(glm::vec2 screenPx) {
    // The track is the rect the handle (or fill) moves in: its parent's, else the slider's own.
    RectNode* track = nullptr;
    RectNode* moving = handleRect ? handleRect : fillRect;
    if (moving && moving->object().Parent()) track = moving->object().Parent()->Get<RectNode>();
    if (!track) track = object().Get<RectNode>();
    if (!track) return;
    RectFrame frame = track->Frame();
    glm::vec2 local = frame.ToLocal(screenPx);
    float width = frame.local.Width();
    if (width <= 0.0f) return;
    // With local.min.x = -100 and a width of 200, a touch at 50 gives 0.75.
    SetNormalizedValue((local.x - frame.local.min.x) / width);
}

void Slider::onPress(glm::vec2 screenPx) {
    if (IsInteractable()) followPointer(screenPx);
}

void Slider::onDrag(glm::vec2 screenPx) {
    if (IsInteractable()) followPointer(screenPx);
}

}  // namespace eng
