#pragma once
#include <glm/vec3.hpp>

namespace eng {

class Collider;
class RigidBody;
class Object;

// The closest thing a ray met.
struct RaycastHit {
    glm::vec3 point{0.0f};           // where the ray met the surface, in world space
    glm::vec3 normal{0.0f};          // surface normal there, facing the ray's origin
    float distance = 0.0f;           // from the ray's origin, in the ray's units
    Collider* collider = nullptr;    // the collider that was hit
    RigidBody* rigidBody = nullptr;  // the rigid body it belongs to, if any
    Object* object = nullptr;        // the collider's object
};

}  // namespace eng
