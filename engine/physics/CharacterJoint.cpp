/*
 * Supplies the joint's frame axes and makes the Bullet cone-twist constraint, with its limits,
 * between two bodies.
 */
#include "engine/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/physics/JointAxes.h"

namespace eng {

glm::quat CharacterJoint::localAxes() const {
    // Bullet's cone twists about the frame's X axis; its first swing span is about Z.
    return AxesFromXZ(axis, swingAxis);
}

std::unique_ptr<btTypedConstraint> CharacterJoint::createConstraint(btRigidBody& a, btRigidBody& b,
                                                                    const btTransform& frameInA,
                                                                    const btTransform& frameInB) const {
    auto cone = std::make_unique<btConeTwistConstraint>(a, b, frameInA, frameInB);
    // Bullet takes a single twist span, used both ways: -20 and 70 give 70.
    const float twist = std::max(std::abs(lowTwistLimit), std::abs(highTwistLimit));
    // The order is swing about Z, swing about Y, then twist, converted from degrees to radians.
    cone->setLimit(glm::radians(swing1Limit), glm::radians(swing2Limit), glm::radians(twist));
    return cone;
}

}  // namespace eng
