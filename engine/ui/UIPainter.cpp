/*
 * Turns the object trees of a scene's canvases into quads in a mesh, in drawing order. Paint sizes
 * each canvas and hands it to PaintCanvas, which paints the root's own graphics and then recurses
 * through paintObject. Frame, opacity and scale are passed down as arguments, while the clip rect
 * lives in the mesh and has to be put back after each masked subtree.
 */
#include "engine/ui/UIPainter.h"

#include <glm/common.hpp>
#include <optional>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UIMesh.h"

namespace eng {

namespace {

void paintObject(Object& o, const RectFrame& parentFrame, const Canvas* parentCanvas, float alpha, float scale,
                 UIMesh& mesh) {
    if (!o.ActiveSelf() || o.Destroyed()) return;
    if (const CanvasGroup* g = o.Get<CanvasGroup>())
        if (g->Enabled()) alpha *= g->alpha;
    // A fully transparent group draws nothing, however deep it goes.
    if (alpha <= 0.0f) return;
    UIPaintContext context;
    // Only direct children of the canvas receive it here; deeper levels pass nullptr and build on
    // the parent's frame alone.
    context.frame = RectNode::FrameInTree(o, parentFrame, parentCanvas);
    context.alpha = alpha;
    context.canvasScale = scale;
    // One list for the whole walk: it is used up before the walk goes deeper.
    static std::vector<Graphic*> graphics;
    graphics.clear();
    o.GetAll<Graphic>(graphics);
    for (Graphic* g : graphics)
        if (g->Enabled()) g->Paint(mesh, context);
    if (o.Children().empty()) return;
    // A mask cuts what its children draw to its rect (within any mask above it).
    const std::optional<UIRect> outer = mesh.Clip();
    // The object's own graphics are already in the mesh, so its mask cuts only its descendants.
    if (const RectMask* m = o.Get<RectMask>(); m && m->Enabled()) {
        UIRect r = context.frame.ScreenBounds();
        if (outer) {
            r.min = glm::max(r.min, outer->min);
            r.max = glm::min(r.max, outer->max);
        }
        // The clip has not been changed yet, so leaving here needs no restore.
        if (r.max.x <= r.min.x || r.max.y <= r.min.y) return;
        mesh.SetClip(r);
    }
    for (Object* child : o.Children()) paintObject(*child, context.frame, nullptr, alpha, scale, mesh);
    // Without this, later siblings would be cut by this object's mask.
    mesh.SetClip(outer);
}

}  // namespace

void UIPainter::PaintCanvas(Canvas& canvas, UIMesh& mesh) {
    Object& root = canvas.object();
    float alpha = 1.0f;
    if (const CanvasGroup* g = root.Get<CanvasGroup>())
        if (g->Enabled()) alpha = g->alpha;
    if (alpha <= 0.0f) return;
    float scale = canvas.ScaleFactor();
    UIPaintContext context;
    context.frame = canvas.FullFrame();
    context.alpha = alpha;
    context.canvasScale = scale;
    std::vector<Graphic*> graphics;
    root.GetAll<Graphic>(graphics);
    for (Graphic* g : graphics)
        if (g->Enabled()) g->Paint(mesh, context);
    // Children are laid out in the safe frame, while graphics on the root used the full one.
    RectFrame safe = canvas.SafeFrame();
    for (Object* child : root.Children()) paintObject(*child, safe, &canvas, alpha, scale, mesh);
}

void UIPainter::Paint(Scene& scene, glm::vec2 screenSize, UIMesh& mesh) {
    for (Canvas* c : Canvas::InDrawOrder(scene)) {
        c->SetScreenSize(screenSize);
        PaintCanvas(*c, mesh);
    }
}

}  // namespace eng
