/*
 * Forwards a collider's life cycle and field changes to the physics world that holds it. `state`
 * is set while the collider is in the world, and `home` must be valid whenever it is. Setters
 * store the value first and notify the world only if there is a state; before that the value just
 * waits to be read on joining.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/BodyState.h"
#include "engine/physics/BuiltShape.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WorldImpl.h"
#include "engine/scene/Object.h"

namespace eng {

Collider::Collider() = default;

Collider::~Collider() {
    // Leaving the build-ahead queue comes first, since a collider can wait there without having a
    // home yet.
    if (aheadHome) aheadHome->ForgetAhead(*this);
    if (!home) return;
    home->RemoveCollider(*this);
    home->ForgetCollider(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Impl().AddCollider(*this);
}

void Collider::OnDisable() {
    if (home) home->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (!home) return;
    home->RemoveCollider(*this);
    home->ForgetCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    if (state) home->ColliderTriggerChanged(*state);
}

void Collider::SetFriction(float value) {
    friction = value;
    surfaceChanged();
}

void Collider::SetRollingFriction(float value) {
    rollingFriction = value;
    surfaceChanged();
}

void Collider::SetSpinningFriction(float value) {
    spinningFriction = value;
    surfaceChanged();
}

void Collider::SetRestitution(float value) {
    restitution = value;
    surfaceChanged();
}

void Collider::surfaceChanged() {
    if (state) home->ColliderSurfaceChanged(*state);
}

void Collider::Refresh() {
    if (!state) return;
    // Nothing records which fields were written directly, so all three notices are sent.
    home->ColliderTriggerChanged(*state);
    home->ColliderSurfaceChanged(*state);
    home->ColliderShapeChanged(*state);
}

RigidBody* Collider::AttachedRigidBody() const {
    if (!state) return nullptr;
    if (!state->attachPending) return state->body ? state->body->owner : nullptr;
    // Not settled yet (it joins at the next step): the body it is going to belong to.
    for (const Object* o = &object(); o; o = o->Parent()) {
        // A body that is not in the world is passed over, so an ancestor's can be the answer.
        RigidBody* rb = o->Get<RigidBody>();
        if (rb && rb->InWorld()) return rb;
    }
    return nullptr;
}

}  // namespace eng
