#include "engine/ui/UIEventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIRaycaster.h"

namespace eng {

void UIEventSystem::OnCreate() { live.push_back(this); }

void UIEventSystem::OnDisable() {
    cancel();
    tracking = false;
}

void UIEventSystem::OnDestroy() {
    pressed = nullptr;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void UIEventSystem::Forget(Selectable* s) {
    for (UIEventSystem* e : live)
        if (e->pressed == s) e->pressed = nullptr;
}

bool UIEventSystem::IsPointerOverUI(Scene& scene, glm::vec2 p) { return !UIRaycaster::RaycastAll(scene, p).empty(); }

bool UIEventSystem::IsPointerOverUI(glm::vec2 p) {
    Scene* s = Scene::Current();
    return s && IsPointerOverUI(*s, p);
}

Selectable* UIEventSystem::SelectableAt(Scene& scene, glm::vec2 p) {
    std::vector<UIRaycastHit> hits = UIRaycaster::RaycastAll(scene, p);
    if (hits.empty()) return nullptr;
    // Only the top-most graphic counts: it covers whatever lies beneath, control or not.
    for (Object* o = hits.front().object; o; o = o->Parent())
        if (Selectable* s = o->Get<Selectable>())
            if (s->ActiveAndEnabled()) return s;
    return nullptr;
}

void UIEventSystem::cancel() {
    if (Selectable* s = pressed) {
        pressed = nullptr;
        s->PointerCancel();
    }
}

void UIEventSystem::Process() {
    if (Input::TouchCount() == 0) {
        // The touch vanished without an end phase: nothing is clicked.
        cancel();
        tracking = false;
        return;
    }
    Touch t = Input::GetTouch(0);
    if (tracking && t.fingerId != fingerId) {
        cancel();
        tracking = false;
    }
    if (!tracking) {
        // Only a touch seen from its start may press; one already down when the UI appeared
        // (or that began over the game and slid onto a button) presses nothing.
        if (t.phase != TouchPhase::Began) return;
        tracking = true;
        fingerId = t.fingerId;
        Selectable* s = SelectableAt(scene(), t.position);
        if (s && s->IsInteractable()) {
            pressed = s;
            s->PointerDown(t.position);
        }
        return;
    }
    switch (t.phase) {
    case TouchPhase::Began:
    case TouchPhase::Stationary:
        break;
    case TouchPhase::Moved:
        if (pressed) pressed->PointerDrag(t.position);
        break;
    case TouchPhase::Ended:
        if (Selectable* s = pressed) {
            s->PointerDrag(t.position);
            // The drag may have hidden or destroyed it.
            if (pressed == s) {
                pressed = nullptr;
                bool over = SelectableAt(scene(), t.position) == s;
                s->PointerUp(t.position, over);
            }
        }
        tracking = false;
        break;
    case TouchPhase::Canceled:
        cancel();
        tracking = false;
        break;
    }
}

}  // namespace eng
