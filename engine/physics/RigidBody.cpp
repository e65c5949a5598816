/*
 * Connects the component's fields with the Bullet body that a WorldImpl keeps for it. While state
 * is null, velocities live in the component; once it is set they are read from and written to
 * Bullet, and the world copies them back on removal. Setters store their field first and then have
 * the world reapply all settings, so values set outside a world count on joining. Pushes go
 * straight to Bullet and are dropped without a state.
 */
#include "engine/physics/RigidBody.h"

#include <glm/geometric.hpp>

#include "engine/physics/BodyState.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldImpl.h"
#include "engine/scene/Object.h"

namespace eng {

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    if (!home) {
        // Never in a world: joints that name it must still let go (a body that was in one let
        // go of them when the world forgot it).
        if (physicsId == 0)
            if (PhysicsWorld* w = PhysicsWorld::Current()) w->Impl().ForgetConnections(*this);
        // After OnDestroy has run, home is null but the id is not zero, so nothing is left to do
        // here.
        return;
    }
    home->RemoveBody(*this);
    // Must come last, because ForgetBody clears home.
    home->ForgetBody(*this);
}

void RigidBody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Impl().AddBody(*this);
}

void RigidBody::OnDisable() {
    // The home and id stay, so contact events still to be delivered find the body, and enabling it
    // again in the same world reuses the id.
    if (home) home->RemoveBody(*this);
}

void RigidBody::OnDestroy() {
    if (!home) return;
    home->RemoveBody(*this);
    home->ForgetBody(*this);
}

// ----- motion -----

glm::vec3 RigidBody::Velocity() const { return state ? ToGlm(state->body->getLinearVelocity()) : velocity; }

void RigidBody::SetVelocity(const glm::vec3& v) {
    if (!state) {
        velocity = v;
        return;
    }
    state->body->setLinearVelocity(ToBt(v));
    // Setting a velocity does not wake a body in Bullet; asleep, it would not move.
    state->body->activate(true);
}

glm::vec3 RigidBody::AngularVelocity() const {
    return state ? ToGlm(state->body->getAngularVelocity()) : angularVelocity;
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    if (!state) {
        angularVelocity = w;
        return;
    }
    state->body->setAngularVelocity(ToBt(w));
    state->body->activate(true);
}

glm::vec3 RigidBody::WorldCenterOfMass() const {
    // Uses the object's pose, not Bullet's, so a move made since the last step already counts.
    const btTransform objectPose = WorldImpl::ObjectPose(object());
    return state ? ToGlm((objectPose * state->comLocal).getOrigin()) : object().Position();
}

// ----- switches -----

void RigidBody::SetMass(float kg) {
    mass = kg;
    // The inertia is scaled by the mass ratio without rebuilding the shape: built at 2 kg and set
    // to 6 kg, it triples.
    if (state) home->BodySettingsChanged(*state);
}

void RigidBody::SetUseGravity(bool on) {
    useGravity = on;
    if (state) home->BodySettingsChanged(*state);
}

void RigidBody::SetKinematic(bool on) {
    isKinematic = on;
    if (state) home->BodySettingsChanged(*state);
}

void RigidBody::SetDetectCollisions(bool on) {
    detectCollisions = on;
    if (state) home->BodySettingsChanged(*state);
}

void RigidBody::SetContinuous(bool on) {
    continuous = on;
    if (state) home->BodySettingsChanged(*state);
}

void RigidBody::SetDrag(float linear, float angular) {
    drag = linear;
    angularDrag = angular;
    if (state) home->BodySettingsChanged(*state);
}

void RigidBody::SetSleepThresholds(float linear, float angular) {
    sleepLinearThreshold = linear;
    sleepAngularThreshold = angular;
    if (state) home->BodySettingsChanged(*state);
}

void RigidBody::SetSleepDelay(float seconds) {
    sleepDelay = seconds;
    if (state) home->BodySettingsChanged(*state);
}

void RigidBody::SetSolverIterations(int iterations) {
    solverIterations = iterations;
    if (state) home->BodySettingsChanged(*state);
}

// ----- pushes -----

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!state || isKinematic) return;
    btRigidBody& b = *state->body;
    b.activate(true);
    // Bullet divides by the mass, so the mass-free modes multiply by it first: at 2 kg, a
    // VelocityChange of 3 becomes an impulse of 6 and adds a speed of 3.
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: b.applyCentralForce(ToBt(force * mass)); break;
        case ForceMode::Impulse: b.applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: b.applyCentralImpulse(ToBt(force * mass)); break;
    }
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (!state || isKinematic) return;
    btRigidBody& b = *state->body;
    b.activate(true);
    // Bullet expects the point relative to the centre of mass, along world axes.
    const btVector3 arm = ToBt(worldPoint - WorldCenterOfMass());
    switch (mode) {
        case ForceMode::Force: b.applyForce(ToBt(force), arm); break;
        case ForceMode::Acceleration: b.applyForce(ToBt(force * mass), arm); break;
        case ForceMode::Impulse: b.applyImpulse(ToBt(force), arm); break;
        case ForceMode::VelocityChange: b.applyImpulse(ToBt(force * mass), arm); break;
    }
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!state || isKinematic) return;
    btRigidBody& b = *state->body;
    b.activate(true);
    // The mass-free modes turn an angular acceleration or velocity change into a torque with the inertia.
    const btMatrix3x3 inertia = b.getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force: b.applyTorque(ToBt(torque)); break;
        case ForceMode::Acceleration: b.applyTorque(inertia * ToBt(torque)); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(ToBt(torque)); break;
        case ForceMode::VelocityChange: b.applyTorqueImpulse(inertia * ToBt(torque)); break;
    }
}

void RigidBody::AddExplosionForce(float strength, const glm::vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!state || isKinematic) return;
    const glm::vec3 com = WorldCenterOfMass();
    float falloff = 1.0f;
    if (radius > 0.0f) {
        const float distance = glm::length(com - centre);
        if (distance > radius) return;
        // At distance 4 of radius 10, 0.6 of the strength is left; at the radius itself, none.
        falloff = 1.0f - distance / radius;
    }
    const glm::vec3 apparentCentre = centre - glm::vec3(0.0f, upwardsModifier, 0.0f);
    // With the body 3 to the side of the centre at equal height and a modifier of 4, this is (3,
    // 4, 0): a push 0.6 sideways and 0.8 up.
    const glm::vec3 away = com - apparentCentre;
    const float length = glm::length(away);
    // At the apparent centre there is no direction to push in; the negated test also stops NaN.
    if (!(length > 1e-6f)) return;
    AddForce(away / length * (strength * falloff), mode);
}

// ----- sleeping -----

void RigidBody::WakeUp() {
    // Also restarts the time at rest, so the whole sleep delay must pass again.
    if (state) state->body->activate(true);
}

void RigidBody::Sleep() {
    if (!state || isKinematic) return;
    btRigidBody& b = *state->body;
    // Cleared so that the body does not resume its old motion when woken.
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    // Forced, because setActivationState is ignored while deactivation is disabled.
    b.forceActivationState(ISLAND_SLEEPING);
}

// False for kinematic bodies even when the world has put them to sleep in Bullet.
bool RigidBody::Sleeping() const { return state && !isKinematic && !state->body->isActive(); }

}  // namespace eng
