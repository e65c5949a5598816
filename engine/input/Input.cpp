/*
 * Turns pointer events into a per-frame list of touches. An event is applied at once when the
 * current frame can show it; otherwise it is queued, and while the queue holds anything, later
 * events of all fingers join it so that order is kept. BeginFrame first ages the touches, then
 * replays the queue up to the first event that still has to wait.
 */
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
    // The front finger is the oldest one left: once it is dropped, the next finger still down
    // takes over the button.
    return !fingers.empty() && fingers.front().touch.phase != TouchPhase::Ended &&
           fingers.front().touch.phase != TouchPhase::Canceled;
}

bool Input::BackPressed() { return backPressed; }

void Input::Back() { backPressed = true; }

Input::Finger* Input::find(int id) {
    for (auto& f : fingers)
        if (f.touch.fingerId == id) return &f;
    return nullptr;
}

bool Input::apply(const Event& e) {
    Finger* f = find(e.id);
    // A finger that was released this frame (or is about to be) cannot press, move or release again
    // until the next frame has shown the release.
    const bool released = f && (f->endedPending || f->touch.phase == TouchPhase::Ended);
    switch (e.kind) {
        case EventKind::Down: {
            if (released) return false;
            if (f) return true;  // already down: a repeated press is dropped
            Finger n;
            n.touch.fingerId = e.id;
            n.touch.position = e.position;
            n.touch.phase = TouchPhase::Began;
            n.lastFramePosition = e.position;
            fingers.push_back(n);
            return true;
        }
        case EventKind::Move:
            if (released) return false;
            if (!f) return true;  // a move of no finger is dropped
            f->touch.position = e.position;
            // Measured from the frame's start, so moves add up: from x 10, moves to 14 and then 20
            // give a delta of 10, not 6.
            f->touch.deltaPosition = e.position - f->lastFramePosition;
            if (f->touch.phase != TouchPhase::Began) f->touch.phase = TouchPhase::Moved;
            return true;
        case EventKind::Up:
            if (released) return false;
            if (!f) return true;  // a release of no finger is dropped
            f->touch.position = e.position;
            f->touch.deltaPosition = e.position - f->lastFramePosition;
            // A touch that began and ended within one frame is still seen as begun first.
            if (f->touch.phase == TouchPhase::Began) f->endedPending = true;
            else f->touch.phase = TouchPhase::Ended;
            return true;
    }
    return true;
}

void Input::PointerDown(int id, glm::vec2 p) {
    Event e{EventKind::Down, id, p};
    // The short-circuit matters: with events waiting, apply must not run, or this one would
    // overtake them.
    if (!pending.empty() || !apply(e)) pending.push_back(e);
}

void Input::PointerMove(int id, glm::vec2 p) {
    Event e{EventKind::Move, id, p};
    if (!pending.empty() || !apply(e)) pending.push_back(e);
}

void Input::PointerUp(int id, glm::vec2 p) {
    Event e{EventKind::Up, id, p};
    if (!pending.empty() || !apply(e)) pending.push_back(e);
}

void Input::BeginFrame() {
    backPressed = false;
    // Must come before the ageing: a touch that turns Ended below has to survive until the next
    // call for the game to see it.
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
    // Press, release, press within one frame: the second press waits while the next frame shows
    // Ended, and lands the frame after, once the old touch is erased.
    size_t applied = 0;
    while (applied < pending.size() && apply(pending[applied])) ++applied;
    pending.erase(pending.begin(), pending.begin() + long(applied));
}

void Input::Reset() {
    fingers.clear();
    pending.clear();
    backPressed = false;
}

}  // namespace eng
