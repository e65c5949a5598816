/*
 * Turns the hinge axis into the rotation of a joint frame and builds Bullet's hinge from one such
 * frame per body.
 */
#include "engine/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/physics/JointAxes.h"

namespace eng {

glm::quat HingeJoint::localAxes() const {
    // Bullet hinges turn about the frame's Z axis: any X normal to the hinge axis will do.
    const glm::vec3 z = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
    // Y is the helper unless z lies within about 26° of it, where the cross product would shrink
    // toward zero.
    const glm::vec3 x = std::abs(z.y) < 0.9f ? glm::cross(glm::vec3(0, 1, 0), z) : glm::cross(glm::vec3(1, 0, 0), z);
    return AxesFromXZ(x, z);
}

std::unique_ptr<btTypedConstraint> HingeJoint::createConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameInA,
                                                                const btTransform& frameInB) const {
    auto hinge = std::make_unique<btHingeConstraint>(a, b, frameInA, frameInB);
    // Without this call the hinge turns freely; the fields hold degrees, Bullet takes radians.
    if (useLimits) hinge->setLimit(glm::radians(minAngle), glm::radians(maxAngle));
    return hinge;
}

}  // namespace eng
