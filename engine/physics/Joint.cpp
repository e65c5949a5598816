/*
 * Registers the joint with the current world on enable and takes it out through `home` on disable
 * or destruction.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/JointState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldImpl.h"

namespace eng {

Joint::Joint() = default;

Joint::~Joint() {
    if (home) home->RemoveJoint(*this);
}

void Joint::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Impl().AddJoint(*this);
}

void Joint::OnDisable() {
    if (home) home->RemoveJoint(*this);
}

void Joint::SetConnectedBody(RigidBody* body) {
    connectedBody = body;
    // `home` goes unchecked here: a joint with a state must also have a home.
    if (state) home->JointTargetChanged(*state);
}

bool Joint::Holding() const { return state && state->constraint; }

bool Joint::Broken() const { return state && state->broken; }

}  // namespace eng
