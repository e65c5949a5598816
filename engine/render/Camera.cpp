/*
 * Computes the camera's matrices and converts between screen pixels and world space. The screen
 * size gives the aspect, which together with the field of view gives the projection; the object's
 * pose gives the view. Picking and screen points use ViewProjectionMatrix, which leaves out the
 * shake that RenderViewMatrix adds. Nothing is cached, so a change to the object or the fields
 * shows in the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace eng {

Camera* Camera::Main() {
    Scene* s = Scene::Current();
    return s ? s->FindFirst<Camera>() : nullptr;
}

glm::vec2 Camera::ScreenSize() const {
    glm::vec2 s = pixelSize.x > 0 && pixelSize.y > 0 ? pixelSize : Input::ScreenSize();
    // At least one pixel each way, so that Aspect and ScreenPointToRay do not divide by zero.
    return glm::max(s, glm::vec2(1.0f));
}

float Camera::Aspect() const {
    glm::vec2 s = ScreenSize();
    return s.x / s.y;
}

glm::mat4 Camera::ViewMatrix() const {
    // GL's view space looks along -Z; ours looks along +Z. Turning half a turn about Y maps
    // one onto the other without mirroring the picture.
    const glm::mat4 halfTurn = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, -1.0f));
    glm::mat4 world = glm::translate(glm::mat4(1.0f), object().Position()) * glm::mat4_cast(object().Rotation());
    return halfTurn * glm::inverse(world);
}

float Camera::VerticalFieldOfView() const {
    if (minHorizontalFieldOfView <= 0.0f) return fieldOfView;
    const float halfAcross = glm::radians(std::min(minHorizontalFieldOfView, 170.0f)) * 0.5f;
    // For 60 degrees across at an aspect of 0.5, tan(30) / 0.5 = 1.155, which gives about 98
    // degrees vertically. The cap of 170 keeps the angle short of 180, where the projection breaks
    // down.
    const float needed = glm::degrees(2.0f * std::atan(std::tan(halfAcross) / Aspect()));
    return std::min(std::max(fieldOfView, needed), 170.0f);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(VerticalFieldOfView()), Aspect(), nearClipPlane, farClipPlane);
}

glm::mat4 Camera::RenderViewMatrix() const {
    if (viewShakeOffset == glm::vec3(0.0f) && viewShakeTilt == glm::vec2(0.0f)) return ViewMatrix();
    // The tilt is multiplied on the right of the object's rotation, so it turns about the camera's
    // own axes and not the world's.
    const glm::quat rotation = object().Rotation() *
                               glm::angleAxis(glm::radians(viewShakeTilt.y), glm::vec3(0.0f, 1.0f, 0.0f)) *
                               glm::angleAxis(glm::radians(viewShakeTilt.x), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::mat4 halfTurn = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, -1.0f));
    glm::mat4 world = glm::translate(glm::mat4(1.0f), object().Position() + viewShakeOffset) * glm::mat4_cast(rotation);
    return halfTurn * glm::inverse(world);
}

Ray Camera::ScreenPointToRay(glm::vec2 p) const {
    glm::vec2 ndc = p / ScreenSize() * 2.0f - 1.0f;
    glm::mat4 inv = glm::inverse(ViewProjectionMatrix());
    // Unprojects the pixel at both ends of GL's depth range, -1 for near and 1 for far. The
    // division by w undoes the perspective.
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    return Ray{a, glm::normalize(b - a)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 clip = ViewProjectionMatrix() * glm::vec4(world, 1.0f);
    float depth = glm::dot(world - object().Position(), object().Forward());
    // A point on the camera plane has no projection; keep the result finite.
    float w = std::abs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    return glm::vec3((ndc * 0.5f + 0.5f) * ScreenSize(), depth);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    Ray r = ScreenPointToRay(glm::vec2(screen));
    // Along the ray, the forward distance grows by dot(direction, forward) per unit.
    glm::vec3 fwd = object().Forward();
    float along = glm::dot(r.direction, fwd);
    // The ray starts on the near plane, so that depth is already covered. With a start depth of
    // 0.1, z of 10 and along of 0.9, t is 9.9 / 0.9 = 11.
    float startDepth = glm::dot(r.origin - object().Position(), fwd);
    float t = along > 1e-6f ? (screen.z - startDepth) / along : 0.0f;
    return r.GetPoint(t);
}

}  // namespace eng
