#pragma once
#include <glm/vec2.hpp>

#include "engine/scene/Reflect.h"
#include "engine/ui/RectFrame.h"

namespace eng {

class Canvas;

// The rectangle of a UI element inside its parent's rectangle. The anchors are fractions of the
// parent rect; with equal anchors the size is sizeDelta, with spread anchors the element
// stretches and sizeDelta is added to the anchored span. The pivot is the point (as a fraction
// of the own rect) that anchoredPosition places relative to the anchors, and the point that
// scale and rotation (the object's localScale and its rotation about z) turn about.
//
// Units are reference pixels of the canvas; Rect() gives screen pixels.
//
// The object's local position follows the layout: it is the pivot's position in the parent's
// rect units, rewritten whenever the layout is computed. Moving the object (SetLocalPosition,
// as a tween does) shifts anchoredPosition by the same amount, so node tweens and rect tweens
// both work on UI elements.
class RectNode : public Component {
    SH_COMPONENT(RectNode)
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    // A direct child of a canvas normally lays out inside the safe area; full-screen backdrops
    // and fades set this to cover the notch as well.
    bool ignoreSafeArea = false;

    // The object's local position follows the layout from the start, so code that reads or
    // moves it before the first frame (a tween, an animation's rest position) sees the real place.
    void OnCreate() override { Frame(); }

    static void Reflect(Fields<RectNode>& f) {
        f.Field("anchorMin", &RectNode::anchorMin)
            .Field("anchorMax", &RectNode::anchorMax)
            .Field("pivot", &RectNode::pivot)
            .Field("anchoredPosition", &RectNode::anchoredPosition)
            .Field("sizeDelta", &RectNode::sizeDelta)
            .Field("ignoreSafeArea", &RectNode::ignoreSafeArea);
    }

    // ----- layout -----
    // Screen-pixel bounds (the rect itself unless the node or a parent is rotated).
    UIRect Rect();
    // The own rect in own units, relative to the pivot.
    UIRect LocalRect();
    // Full placement on the screen, computed from the canvas down.
    RectFrame Frame();
    // Placement given the parent's frame (the drawing and hit-testing walk uses this).
    RectFrame ComputeFrame(const RectFrame& parentFrame);
    // Frame of any object in a tree walk: its rect node's placement, or the parent's frame for
    // an object without one. parentCanvas is the canvas when the object is its direct child.
    static RectFrame FrameInTree(Object& object, const RectFrame& parentFrame, const Canvas* parentCanvas);
    // The frame this node's anchors refer to: the parent rect node, the canvas, or the screen.
    RectFrame ParentFrame();
    // Screen pixel to own units (relative to the pivot).
    glm::vec2 ScreenToLocal(glm::vec2 screenPx);

    // ----- what tweens and widgets change -----
    glm::vec2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 p);
    glm::vec2 LocalScale() const;
    void SetLocalScale(glm::vec2 s);
    // Rotation about the screen normal in degrees, counter-clockwise.
    float Rotation() const;
    void SetRotation(float degrees);
    // The current size in own units; SetSize changes sizeDelta so the size comes out as given.
    glm::vec2 Size();
    void SetSize(glm::vec2 size);
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretches the node over its parent rect.
    void Fill();

    // An extra scale for press feedback, on top of the object's scale, so that a button's
    // punch never fights a tween of the same object's scale.
    float feedbackScale = 1.0f;

private:
    void adoptMovedLocalPosition();

    glm::vec2 writtenLocal{0.0f};
    bool hasWritten = false;
};

}  // namespace eng
