/*
 * Answers which graphics lie under a screen point by walking the trees in the order they are
 * painted and then reversing the result. RaycastCanvas collects one canvas, RaycastAll joins the
 * canvases from the top one down, and Raycast picks the canvas for a component. Frames are worked
 * out anew on each query, so nothing is kept between calls.
 */
#include "engine/ui/UIRaycaster.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"

namespace eng {

namespace {

// Collects hits in drawing order (bottom first).
void collect(Object& o, const RectFrame& parentFrame, const Canvas* parentCanvas, Canvas& canvas, glm::vec2 p,
             std::vector<UIRaycastHit>& out) {
    if (!o.ActiveSelf() || o.Destroyed()) return;
    // Skips the whole subtree, not just this object. The group's alpha plays no part in this test.
    if (const CanvasGroup* g = o.Get<CanvasGroup>())
        if (g->Enabled() && !g->blocksRaycasts) return;
    RectFrame frame = RectNode::FrameInTree(o, parentFrame, parentCanvas);
    std::vector<Graphic*> graphics;
    o.GetAll<Graphic>(graphics);
    for (Graphic* graphic : graphics)
        if (graphic->Enabled() && graphic->raycastTarget && graphic->HitTest(p, frame))
            out.push_back({graphic, &o, &canvas});
    // Children of a mask are hit only where they show.
    if (const RectMask* m = o.Get<RectMask>(); m && m->Enabled() && !frame.ScreenBounds().Contains(p)) return;
    // Children come after their parent in the list, so the final reversal puts them in front of
    // it.
    for (Object* child : o.Children()) collect(*child, frame, nullptr, canvas, p, out);
}

}  // namespace

std::vector<UIRaycastHit> UIRaycaster::RaycastCanvas(Canvas& canvas, glm::vec2 p) {
    std::vector<UIRaycastHit> hits;
    Object& root = canvas.object();
    if (!canvas.ActiveAndEnabled()) return hits;
    if (const CanvasGroup* g = root.Get<CanvasGroup>())
        if (g->Enabled() && !g->blocksRaycasts) return hits;
    RectFrame frame = canvas.SafeFrame();
    // A graphic on the canvas object itself covers the whole screen.
    std::vector<Graphic*> graphics;
    root.GetAll<Graphic>(graphics);
    for (Graphic* graphic : graphics)
        if (graphic->Enabled() && graphic->raycastTarget && graphic->HitTest(p, canvas.FullFrame()))
            hits.push_back({graphic, &root, &canvas});
    for (Object* child : root.Children()) collect(*child, frame, &canvas, canvas, p, hits);
    // Root, panel, button as collected becomes button, panel, root, so front() is the top-most
    // hit.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

std::vector<UIRaycastHit> UIRaycaster::RaycastAll(Scene& scene, glm::vec2 p) {
    std::vector<UIRaycastHit> hits;
    std::vector<Canvas*> canvases = Canvas::InDrawOrder(scene);
    // Top canvas first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<UIRaycastHit> h = RaycastCanvas(**it, p);
        // Each canvas's hits are already top first and stay together, so a lower canvas can't come
        // ahead of a higher one.
        hits.insert(hits.end(), h.begin(), h.end());
    }
    return hits;
}

std::vector<UIRaycastHit> UIRaycaster::Raycast(glm::vec2 p) const {
    Canvas* canvas = object().GetInParent<Canvas>();
    if (!canvas) return {};
    // The nearest canvas is only the fallback; the one Canvas::Of finds takes precedence.
    if (Canvas* root = Canvas::Of(object())) canvas = root;
    return RaycastCanvas(*canvas, p);
}

}  // namespace eng
