#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Ray.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace eng {

// A perspective camera. It looks along its object's +Z with +Y up; as the world is
// right-handed, the screen's right is the object's -X.
//
// Screen points are in pixels with the origin at the bottom-left and y up, the same as
// eng::Input's touches; the screen is Input::ScreenSize() unless `pixelSize` is set.
class Camera : public Component {
    SH_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    // At least this much is seen across (degrees, 0: no minimum): on a narrower screen the
    // vertical field of view widens to keep it, so a tall phone sees the same width of the scene.
    float minHorizontalFieldOfView = 0.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 200.0f;
    Color backgroundColor{0.62f, 0.80f, 0.93f, 1.0f};
    // Overrides the screen size used for projection and screen points (0: Input's screen size).
    glm::vec2 pixelSize{0.0f};

    static void Reflect(Fields<Camera>& f) {
        f.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("minHorizontalFieldOfView", &Camera::minHorizontalFieldOfView)
            .Field("backgroundColor", &Camera::backgroundColor);
    }

    // The first active camera of the current scene (the one the renderer draws with).
    static Camera* Main();

    glm::vec2 ScreenSize() const;
    float Aspect() const;
    // The vertical field of view drawn with, degrees: fieldOfView, or wider to keep the minimum width.
    float VerticalFieldOfView() const;
    // A view-only offset (world units) and tilt (degrees about the camera's own right and up
    // axes) for a shake: the picture moves, while screen points, rays and the camera's object do
    // not, so aiming and picking see the steady view.
    glm::vec3 viewShakeOffset{0.0f};
    glm::vec2 viewShakeTilt{0.0f};
    // The view the renderer draws with: ViewMatrix with the shake applied.
    glm::mat4 RenderViewMatrix() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // The ray from the near plane through a screen point, for aiming and picking.
    Ray ScreenPointToRay(glm::vec2 screenPoint) const;
    // x, y: screen pixels; z: distance in front of the camera along its forward axis
    // (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The inverse: a screen point at a distance z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
};

}  // namespace eng
