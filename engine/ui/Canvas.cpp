#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

namespace eng {

glm::vec2 Canvas::ScreenSize() const {
    if (screenSize.x > 0.0f && screenSize.y > 0.0f) return screenSize;
    return Input::ScreenSize();
}

float Canvas::ScaleFactor() const {
    glm::vec2 screen = ScreenSize();
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    // Blending in log space makes 0.5 the geometric mean, so a screen twice as wide and half as
    // tall as the reference keeps scale 1 instead of drifting towards the larger ratio.
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

RectFrame Canvas::FullFrame() const {
    float scale = ScaleFactor();
    RectFrame f;
    f.local = UIRect{{0.0f, 0.0f}, ScreenSize() / scale};
    f.toScreen = glm::mat3(scale, 0, 0, 0, scale, 0, 0, 0, 1);
    return f;
}

RectFrame Canvas::SafeFrame() const {
    RectFrame f = FullFrame();
    float scale = ScaleFactor();
    float top = std::max(topInset, platformInsets.x / scale);
    float bottom = std::max(bottomInset, platformInsets.y / scale);
    f.local.min.y += bottom;
    f.local.max.y = std::max(f.local.min.y, f.local.max.y - top);
    return f;
}

std::vector<Canvas*> Canvas::InDrawOrder(Scene& scene) {
    std::vector<Canvas*> all;
    scene.FindAllKept<Canvas>(all);
    std::vector<Canvas*> roots;
    for (Canvas* c : all) {
        Object* parent = c->object().Parent();
        if (!parent || !parent->GetInParent<Canvas>()) roots.push_back(c);
    }
    // Stable: canvases with the same order keep creation order, the later one on top.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

Canvas* Canvas::Of(const Object& object) {
    Canvas* found = nullptr;
    for (const Object* o = &object; o; o = o->Parent())
        if (Canvas* c = o->Get<Canvas>()) found = c;
    return found;
}

}  // namespace eng
