#pragma once
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace eng {

class BodyState;
class Joint;
class RigidBody;

// The Bullet side of one joint: the constraint while both bodies are in the world.
class JointState {
public:
    Joint* owner = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyState* a = nullptr;
    BodyState* b = nullptr;                // nullptr: held to the world
    RigidBody* builtConnected = nullptr;   // the connected body the constraint was made for
    bool broken = false;
    bool connectedGone = false;            // its connected body was destroyed: waits for another
    size_t index = 0;
    // The joint's frame in each body's object space, taken when it was first built for
    // `framesFor`; a rebuild of either body (a collider switched to or from a trigger, a shape
    // change) restores the joint from these, so its limits keep their first rest pose.
    bool framesKept = false;
    RigidBody* framesFor = nullptr;
    btTransform frameInOwner = btTransform::getIdentity();
    btTransform frameInConnected = btTransform::getIdentity();
};

}  // namespace eng
