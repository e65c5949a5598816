/*
 * Builds the Bullet constraint that locks two bodies in one relative pose, from one joint frame
 * per body, and hands its ownership to the caller.
 */
#include "engine/physics/FixedJoint.h"

#include <btBulletDynamicsCommon.h>

namespace eng {

std::unique_ptr<btTypedConstraint> FixedJoint::createConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameInA,
                                                                const btTransform& frameInB) const {
    return std::make_unique<btFixedConstraint>(a, b, frameInA, frameInB);
}

}  // namespace eng
