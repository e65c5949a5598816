/*
 * Turns a touch position into a value between 0 and 1 and places the handle by moving its
 * horizontal anchors. Presses and drags go through pointerValue to SetValue, which snaps, updates
 * the handle and then tells the listeners. OnUpdate places the handle again, so fields written
 * directly also show.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"
#include "engine/ui/RectNode.h"

namespace eng {

float Scrollbar::snap(float v) const {
    v = std::clamp(v, 0.0f, 1.0f);
    if (numberOfSteps > 1) {
        float steps = float(numberOfSteps - 1);
        // Five steps make four intervals: 0.6 becomes 2.4, rounds to 2 and gives 0.5.
        v = std::round(v * steps) / steps;
    }
    return v;
}

void Scrollbar::SetValue(float v) {
    float next = snap(v);
    // Compared after snapping, so a drag within one step notifies nobody.
    if (next == value) return;
    value = next;
    updateVisuals();
    // Iterates over a copy, so a listener may add another without invalidating the loop.
    auto actions = onValueChanged;
    for (auto& a : actions)
        if (a) a(value);
}

void Scrollbar::SetSize(float s) {
    size = std::clamp(s, 0.0f, 1.0f);
    updateVisuals();
}

void Scrollbar::OnCreate() {
    value = snap(value);
    size = std::clamp(size, 0.0f, 1.0f);
    updateVisuals();
}

void Scrollbar::OnUpdate() {
    updateVisuals();
    Selectable::OnUpdate();
}

void Scrollbar::updateVisuals() {
    if (!handleRect) return;
    float s = std::clamp(size, 0.0f, 1.0f);
    // Value 0.5 with size 0.2 spans the anchors 0.4 to 0.6.
    float start = std::clamp(value, 0.0f, 1.0f) * (1.0f - s);
    handleRect->anchorMin.x = start;
    handleRect->anchorMax.x = start + s;
}

float Scrollbar::pointerValue(glm::vec2 screenPx) const {
    RectNode* track = nullptr;
    if (handleRect && handleRect->object().Parent()) track = handleRect->object().Parent()->Get<RectNode>();
    if (!track) track = object().Get<RectNode>();
    if (!track) return value;
    RectFrame frame = track->Frame();
    float width = frame.local.Width();
    float free = width * (1.0f - std::clamp(size, 0.0f, 1.0f));
    // A handle as wide as the track has no travel to divide by.
    if (free <= 0.0f) return value;
    glm::vec2 local = frame.ToLocal(screenPx);
    // The value that would centre the handle on the finger.
    return (local.x - frame.local.min.x - width * size * 0.5f) / free;
}

void Scrollbar::onPress(glm::vec2 screenPx) {
    if (!IsInteractable()) return;
    float at = pointerValue(screenPx);
    // Grabbing the handle keeps the same spot of it under the finger; a press beside it
    // centres the handle there.
    bool onHandle = handleRect && handleRect->Frame().Contains(screenPx);
    grabOffset = onHandle ? at - value : 0.0f;
    if (!onHandle) SetValue(at);
}

void Scrollbar::onDrag(glm::vec2 screenPx) {
    if (IsInteractable()) SetValue(pointerValue(screenPx) - grabOffset);
}

}  // namespace eng
