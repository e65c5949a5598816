#include "engine/input/Input.h"

#include <algorithm>

namespace eng {

int Input::TouchCount() {
    if (!multiTouchEnabled) return fingers.empty() ? 0 : 1;
    return int(fingers.size());
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= int(fingers.size())) return Touch{};
    return fingers[size_t(index)].touch;
}

bool Input::PrimaryButton() {
    return !fingers.empty() && fingers.front().touch.phase != TouchPhase::Ended &&
           fingers.front().touch.phase != TouchPhase::Canceled;
}

bool Input::BackPressed() { return backPressed; }

void Input::Back() { backPressed = true; }

void Input::PointerDown(int id, glm::vec2 p) {
    for (auto& f : fingers)
        if (f.touch.fingerId == id) return;
    Finger f;
    f.touch.fingerId = id;
    f.touch.position = p;
    f.touch.phase = TouchPhase::Began;
    f.lastFramePosition = p;
    fingers.push_back(f);
}

void Input::PointerMove(int id, glm::vec2 p) {
    for (auto& f : fingers) {
        if (f.touch.fingerId != id || f.endedPending) continue;
        f.touch.position = p;
        f.touch.deltaPosition = p - f.lastFramePosition;
        if (f.touch.phase != TouchPhase::Began) f.touch.phase = TouchPhase::Moved;
    }
}

void Input::PointerUp(int id, glm::vec2 p) {
    for (auto& f : fingers) {
        if (f.touch.fingerId != id) continue;
        f.touch.position = p;
        f.touch.deltaPosition = p - f.lastFramePosition;
        // A touch that began and ended within one frame is still seen as begun first.
        if (f.touch.phase == TouchPhase::Began) f.endedPending = true;
        else f.touch.phase = TouchPhase::Ended;
    }
}

void Input::BeginFrame() {
    backPressed = false;
    fingers.erase(std::remove_if(fingers.begin(), fingers.end(),
                                 [](const Finger& f) {
                                     return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
                                 }),
                  fingers.end());
    for (auto& f : fingers) {
        f.touch.deltaPosition = glm::vec2(0.0f);
        f.lastFramePosition = f.touch.position;
        if (f.endedPending) {
            f.touch.phase = TouchPhase::Ended;
            f.endedPending = false;
        } else if (f.touch.phase == TouchPhase::Began || f.touch.phase == TouchPhase::Moved) {
            f.touch.phase = TouchPhase::Stationary;
        }
    }
}

void Input::Reset() {
    fingers.clear();
    backPressed = false;
}

}  // namespace eng
