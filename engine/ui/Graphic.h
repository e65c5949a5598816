#pragma once
#include "engine/scene/Reflect.h"
#include "engine/ui/RectFrame.h"
#include "engine/ui/UIMesh.h"

namespace eng {

// What a graphic needs to know to add its quads: where its rect is and how opaque its groups are.
struct UIPaintContext {
    RectFrame frame;
    float alpha = 1.0f;        // product of the canvas groups above
    float canvasScale = 1.0f;  // screen pixels per reference pixel
};

// Base of everything that draws in the UI (images and text). A graphic fills the rect of its
// object's RectNode and, when it is a raycast target, catches touches there.
class Graphic : public Component {
    SH_COMPONENT(Graphic)
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    static void Reflect(Fields<Graphic>& f) {
        f.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }

    // Adds this graphic's quads, in screen pixels, to the frame's mesh.
    virtual void Paint(UIMesh& mesh, const UIPaintContext& context) = 0;
    // Whether a screen point lands on this graphic, given where its rect is.
    virtual bool HitTest(glm::vec2 screenPx, const RectFrame& frame) const { return frame.Contains(screenPx); }

    // Set by a button or toggle for its pressed and disabled looks; multiplies color when drawn,
    // so fades of color and state tints do not overwrite each other.
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};

    Color DrawnColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }
    void SetAlpha(float a) { color.a = a; }
};

}  // namespace eng
