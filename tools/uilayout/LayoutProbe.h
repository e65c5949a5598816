#pragma once
// Where the elements of a canvas land on the screen, found the way the UI painter and the
// raycaster walk the tree (children of the canvas in its safe frame, full-screen ones in the whole
// screen), so the numbers are what the player sees.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectNode.h"

namespace uilayout {

struct Placed {
    eng::Object* object = nullptr;
    eng::UIRect screen;  // screen pixels, y up
    bool draws = false;  // has an enabled graphic of its own that paints or catches touches
};

inline void placeTree(eng::Object& o, const eng::RectFrame& parentFrame, const eng::Canvas* parentCanvas,
                      std::vector<Placed>& out) {
    if (!o.ActiveSelf() || o.Destroyed()) return;
    eng::RectFrame frame = eng::RectNode::FrameInTree(o, parentFrame, parentCanvas);
    if (o.Get<eng::RectNode>()) {
        std::vector<eng::Graphic*> graphics;
        o.GetAll<eng::Graphic>(graphics);
        bool draws = false;
        for (eng::Graphic* g : graphics)
            draws = draws || (g->Enabled() && (g->DrawnColor().a > 0.0f || g->raycastTarget));
        out.push_back({&o, frame.ScreenBounds(), draws});
    }
    for (eng::Object* child : o.Children()) placeTree(*child, frame, nullptr, out);
}

// Every shown rect node under the canvas, in drawing order.
inline std::vector<Placed> PlaceCanvas(eng::Canvas& canvas) {
    std::vector<Placed> out;
    eng::RectFrame safe = canvas.SafeFrame();
    for (eng::Object* child : canvas.object().Children()) placeTree(*child, safe, &canvas, out);
    return out;
}

inline bool IsUnder(const eng::Object* o, const eng::Object* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

// The screen area an element and its shown descendants paint; empty when nothing draws.
inline bool Extent(const std::vector<Placed>& placed, const eng::Object* element, eng::UIRect& out) {
    bool any = false;
    for (const Placed& p : placed) {
        if (!p.draws || !IsUnder(p.object, element)) continue;
        if (!any) out = p.screen;
        out.min = glm::min(out.min, p.screen.min);
        out.max = glm::max(out.max, p.screen.max);
        any = true;
    }
    return any;
}

inline bool Overlap(const eng::UIRect& a, const eng::UIRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace uilayout
