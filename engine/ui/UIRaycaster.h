#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/scene/Reflect.h"

namespace eng {

class Canvas;
class Graphic;

struct UIRaycastHit {
    Graphic* graphic = nullptr;
    Object* object = nullptr;
    Canvas* canvas = nullptr;
};

// Finds the UI graphics under a screen point. Only raycast targets count; hidden objects,
// disabled graphics and subtrees of canvas groups that do not block raycasts are passed over.
// Hits come top-most first: what draws later (later siblings, children over parents, canvases
// of higher sort order) is hit first.
//
// As a component it sits on a canvas and tests that canvas only; RaycastAll tests every canvas.
class UIRaycaster : public Component {
    SH_COMPONENT(UIRaycaster)
public:
    std::vector<UIRaycastHit> Raycast(glm::vec2 screenPx) const;

    static std::vector<UIRaycastHit> RaycastCanvas(Canvas& canvas, glm::vec2 screenPx);
    static std::vector<UIRaycastHit> RaycastAll(Scene& scene, glm::vec2 screenPx);
};

}  // namespace eng
