#include "engine/ui/RectNode.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace eng {

namespace {

glm::mat3 translation(glm::vec2 t) { return glm::mat3(1, 0, 0, 0, 1, 0, t.x, t.y, 1); }
glm::mat3 rotation(float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return glm::mat3(c, s, 0, -s, c, 0, 0, 0, 1);
}
glm::mat3 scaling(glm::vec2 s) { return glm::mat3(s.x, 0, 0, 0, s.y, 0, 0, 0, 1); }

// The z angle of a rotation, read from where it turns the x axis, so it is right for any
// rotation that keeps the element in the screen plane.
float zAngle(const glm::quat& q) {
    glm::vec3 x = q * glm::vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x);
}

}  // namespace

RectFrame RectNode::ParentFrame() {
    for (Object* p = object().Parent(); p; p = p->Parent()) {
        // A canvas defines the frame of its tree, even when it also carries a rect node.
        // Reached without a rect node in between: plain grouping objects do not count.
        if (Canvas* c = p->Get<Canvas>()) return ignoreSafeArea ? c->FullFrame() : c->SafeFrame();
        if (RectNode* r = p->Get<RectNode>()) return r->Frame();
        // A plain object between two rect nodes groups them without a rect of its own.
    }
    // Outside any canvas: lay out on the raw screen, one unit per pixel.
    RectFrame screen;
    screen.local = UIRect{{0.0f, 0.0f}, Input::ScreenSize()};
    return screen;
}

RectFrame RectNode::FrameInTree(Object& o, const RectFrame& parentFrame, const Canvas* parentCanvas) {
    RectNode* r = o.Get<RectNode>();
    if (!r) return parentFrame;
    if (parentCanvas && r->ignoreSafeArea) return r->ComputeFrame(parentCanvas->FullFrame());
    return r->ComputeFrame(parentFrame);
}

RectFrame RectNode::Frame() { return ComputeFrame(ParentFrame()); }

void RectNode::adoptMovedLocalPosition() {
    if (!hasWritten) return;
    glm::vec2 now(object().LocalPosition());
    if (now != writtenLocal) {
        anchoredPosition += now - writtenLocal;
        writtenLocal = now;
    }
}

RectFrame RectNode::ComputeFrame(const RectFrame& parentFrame) {
    adoptMovedLocalPosition();
    const UIRect& p = parentFrame.local;
    glm::vec2 anchorLow = p.min + p.Size() * anchorMin;
    glm::vec2 anchorHigh = p.min + p.Size() * anchorMax;
    glm::vec2 size = anchorHigh - anchorLow + sizeDelta;
    glm::vec2 pivotPosition = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;

    if (!hasWritten || pivotPosition != writtenLocal) {
        object().SetLocalPosition({pivotPosition, object().LocalPosition().z});
        writtenLocal = pivotPosition;
        hasWritten = true;
    }

    RectFrame f;
    f.local = UIRect{-pivot * size, (glm::vec2(1.0f) - pivot) * size};
    glm::vec2 s = LocalScale() * feedbackScale;
    f.toScreen = parentFrame.toScreen * translation(pivotPosition) * rotation(zAngle(object().LocalRotation())) *
                 scaling(s);
    return f;
}

UIRect RectNode::Rect() { return Frame().ScreenBounds(); }

UIRect RectNode::LocalRect() { return Frame().local; }

glm::vec2 RectNode::ScreenToLocal(glm::vec2 screenPx) { return Frame().ToLocal(screenPx); }

void RectNode::SetAnchoredPosition(glm::vec2 p) {
    // Anything that moved the object before now is overridden by this explicit position.
    anchoredPosition = p;
    writtenLocal = glm::vec2(object().LocalPosition());
    hasWritten = true;
}

glm::vec2 RectNode::LocalScale() const { return glm::vec2(object().LocalScale()); }

void RectNode::SetLocalScale(glm::vec2 s) { object().SetLocalScale({s, object().LocalScale().z}); }

float RectNode::Rotation() const { return glm::degrees(zAngle(object().LocalRotation())); }

void RectNode::SetRotation(float degrees) {
    object().SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}

glm::vec2 RectNode::Size() { return ParentFrame().local.Size() * (anchorMax - anchorMin) + sizeDelta; }

void RectNode::SetSize(glm::vec2 size) { sizeDelta = size - ParentFrame().local.Size() * (anchorMax - anchorMin); }

void RectNode::Fill() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    SetAnchoredPosition(glm::vec2(0.0f));
}

}  // namespace eng
