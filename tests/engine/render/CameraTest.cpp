/*
 * Checks that the camera's conversions between screen pixels and world space agree with each other
 * and with fixed conventions: the view runs along +Z, y grows upwards on the screen, and the field
 * of view is vertical. Each test builds a scene of its own with a camera from the table, whose
 * pixelSize is set by hand, so no window or GL context is needed.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

namespace {

using eng::Camera;

struct CameraCase {
    const char* name;
    glm::vec3 position;
    glm::vec3 target;
    float fieldOfView;
    glm::vec2 screen;
};

const CameraCase kCameras[] = {
    {"portrait at origin", {0, 0, 0}, {0, 0, 1}, 60.0f, {1080, 1920}},
    {"room view from above", {0.5f, 3.0f, -5.0f}, {0, 0.5f, 1}, 50.0f, {720, 1280}},
    {"looking back along -Z", {2, 1, 4}, {1, 0.5f, -3}, 75.0f, {360, 640}},
    {"landscape, steep", {-3, 6, 1}, {0, 0, 0}, 40.0f, {1920, 1080}},
};

// The position is set before LookAt, because the direction to the target depends on where the
// object stands. The camera belongs to the scene, so the pointer is good only as long as the scene
// lives.
Camera* makeCamera(eng::Scene& scene, const CameraCase& c) {
    eng::Object* o = scene.Create(c.name);
    o->SetPosition(c.position);
    o->LookAt(c.target);
    Camera* cam = o->Add<Camera>();
    cam->fieldOfView = c.fieldOfView;
    cam->pixelSize = c.screen;
    return cam;
}

TEST(Camera, ScreenPointToRayAndWorldToScreenPointRoundTrip) {
    for (const CameraCase& c : kCameras) {
        SCOPED_TRACE(c.name);
        eng::Scene scene;
        Camera* cam = makeCamera(scene, c);
        for (glm::vec2 f : {glm::vec2(0.5f, 0.5f), glm::vec2(0.0f, 0.0f), glm::vec2(1.0f, 1.0f), glm::vec2(0.1f, 0.9f),
                            glm::vec2(0.73f, 0.21f)}) {
            // For instance, fraction (0.1, 0.9) of a 1080 by 1920 screen is pixel (108, 1728).
            glm::vec2 p = f * c.screen;
            eng::Ray ray = cam->ScreenPointToRay(p);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            for (float distance : {0.5f, 4.0f, 40.0f}) {
                glm::vec3 world = ray.GetPoint(distance);
                glm::vec3 back = cam->WorldToScreenPoint(world);
                EXPECT_NEAR(back.x, p.x, 0.05f) << "distance " << distance;
                EXPECT_NEAR(back.y, p.y, 0.05f) << "distance " << distance;
                EXPECT_GT(back.z, 0.0f);
                // And the inverse of WorldToScreenPoint lands on the same world point.
                glm::vec3 again = cam->ScreenToWorldPoint(back);
                // The allowed error grows with distance, as one pixel covers more of the world
                // further out: 0.001 up to a distance of 1, 0.04 at 40.
                EXPECT_NEAR(glm::distance(again, world), 0.0f, 1e-3f * std::max(1.0f, distance));
            }
        }
    }
}

TEST(Camera, LooksAlongPlusZWithYUpAndAnUnmirroredPicture) {
    eng::Scene scene;
    Camera* cam = makeCamera(scene, kCameras[0]);
    const glm::vec2 centre = kCameras[0].screen * 0.5f;

    glm::vec3 ahead = cam->WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(ahead.x, centre.x, 1e-3f);
    EXPECT_NEAR(ahead.y, centre.y, 1e-3f);
    EXPECT_NEAR(ahead.z, 5.0f, 1e-4f);

    // Up in the world is up on the screen (screen y grows upwards, like touches).
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 5}).y, centre.y);
    // Right-handed, Y up, looking along +Z: +X is on the viewer's left.
    EXPECT_LT(cam->WorldToScreenPoint({1, 0, 5}).x, centre.x);
    EXPECT_GT(cam->WorldToScreenPoint({-1, 0, 5}).x, centre.x);

    // The sign of z tells points behind the camera from those in front.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f);
}

TEST(Camera, RayThroughTheCentreIsTheForwardAxisFromTheNearPlane) {
    for (const CameraCase& c : kCameras) {
        SCOPED_TRACE(c.name);
        eng::Scene scene;
        Camera* cam = makeCamera(scene, c);
        eng::Ray ray = cam->ScreenPointToRay(c.screen * 0.5f);
        glm::vec3 forward = cam->object().Forward();
        EXPECT_NEAR(glm::dot(ray.direction, forward), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(ray.origin - c.position, forward), cam->nearClipPlane, 1e-4f);
    }
}

TEST(Camera, VerticalFieldOfViewSpansTheScreenHeight) {
    eng::Scene scene;
    CameraCase c = kCameras[0];
    Camera* cam = makeCamera(scene, c);
    // The top edge of the screen is half the field of view above the forward axis.
    eng::Ray top = cam->ScreenPointToRay({c.screen.x * 0.5f, c.screen.y});
    // This camera looks along +Z, so the dot product is the cosine of the angle to its forward
    // axis: 30 degrees for a field of view of 60.
    float angle = glm::degrees(std::acos(glm::dot(top.direction, glm::vec3(0, 0, 1))));
    EXPECT_NEAR(angle, c.fieldOfView * 0.5f, 1e-2f);
    EXPECT_GT(top.direction.y, 0.0f);
}

}  // namespace
