#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/scene/Reflect.h"

namespace eng {

class Selectable;

// Turns the first touch into UI events, once per frame: a touch that begins on a control
// presses it (only the top-most control under the finger, and only if it is interactable),
// each frame it is held drags it, and lifting it releases it, which clicks a button or flips a
// toggle when the finger is still over the same control. One per scene.
class UIEventSystem : public Component {
    SH_COMPONENT(UIEventSystem)
public:
    void OnUpdate() override { Process(); }
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Reads eng::Input and delivers this frame's pointer events.
    void Process();
    // The control held down right now, if any.
    Selectable* Pressed() const { return pressed; }

    // Whether a screen point lies on a UI raycast target (for the game's own touch handling).
    static bool IsPointerOverUI(glm::vec2 screenPx);
    static bool IsPointerOverUI(Scene& scene, glm::vec2 screenPx);
    // The top-most control under a point: the first selectable on the top-most hit or above it.
    static Selectable* SelectableAt(Scene& scene, glm::vec2 screenPx);
    // A control going away drops any press on it.
    static void Forget(Selectable* selectable);

private:
    void cancel();

    static inline std::vector<UIEventSystem*> live;
    Selectable* pressed = nullptr;
    int fingerId = -1;
    bool tracking = false;
};

}  // namespace eng
