#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/physics/ForceMode.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace eng {

class BodyState;
class WorldImpl;

// Makes its object move under physics. The colliders on the object and on its descendants
// (down to the next rigid body) are its shape; several of them make one compound body whose
// centre of mass lies at their volume-weighted centre.
//
// The fields are read when the body joins the world; at run time use the setters.
class RigidBody : public Component {
    SH_COMPONENT(RigidBody)
public:
    RigidBody();
    ~RigidBody() override;

    float mass = 1.0f;               // kg
    float drag = 0.0f;               // linear damping: v is divided by (1 + drag·dt) each step
    float angularDrag = 0.05f;       // the same for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;        // moved by its object, pushes dynamic bodies, is not pushed
    bool continuous = false;         // continuous collision detection, for fast bodies (thrown weapons)
    bool detectCollisions = true;
    float sleepLinearThreshold = -1.0f;   // m/s; negative: the world's default
    float sleepAngularThreshold = -1.0f;  // rad/s; negative: the world's default
    // Seconds below both thresholds before the body may sleep; negative: the world's default.
    // Bullet's own 2 s is the longest (a longer delay gives 2 s).
    float sleepDelay = -1.0f;
    // Solver iterations for the island this body rests in (0: the world's count). An island gets
    // the most that any of its bodies asks for, and the world's count when joints hold it together.
    int solverIterations = 0;

    static void Reflect(Fields<RigidBody>& f) {
        f.Field("mass", &RigidBody::mass);
        f.Field("drag", &RigidBody::drag);
        f.Field("angularDrag", &RigidBody::angularDrag);
        f.Field("useGravity", &RigidBody::useGravity);
        f.Field("isKinematic", &RigidBody::isKinematic);
        f.Field("continuous", &RigidBody::continuous);
        f.Field("detectCollisions", &RigidBody::detectCollisions);
        f.Field("sleepLinearThreshold", &RigidBody::sleepLinearThreshold);
        f.Field("sleepAngularThreshold", &RigidBody::sleepAngularThreshold);
        f.Field("sleepDelay", &RigidBody::sleepDelay);
        f.Field("solverIterations", &RigidBody::solverIterations);
    }

    // ----- motion -----
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 AngularVelocity() const;  // rad/s
    void SetAngularVelocity(const glm::vec3& w);
    glm::vec3 WorldCenterOfMass() const;

    // ----- switches and properties -----
    float Mass() const { return mass; }
    void SetMass(float kg);
    bool UseGravity() const { return useGravity; }
    // Gravity on or off; the current velocity is kept.
    void SetUseGravity(bool on);
    bool IsKinematic() const { return isKinematic; }
    // Kinematic bodies follow their objects; switching back makes the body fall and collide again,
    // starting with the speed at which it was last moved.
    void SetKinematic(bool on);
    bool DetectCollisions() const { return detectCollisions; }
    void SetDetectCollisions(bool on);
    bool Continuous() const { return continuous; }
    void SetContinuous(bool on);
    void SetDrag(float linear, float angular);
    // Below both speeds for a while the body falls asleep and costs nothing until something wakes it.
    void SetSleepThresholds(float linear, float angular);
    void SetSleepDelay(float seconds);
    void SetSolverIterations(int iterations);

    // ----- pushes (ignored by kinematic bodies; every push wakes the body) -----
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from an explosion, applied at the centre of mass:
    //   c   = centre − (0, upwardsModifier, 0)          (a lower apparent centre lifts things)
    //   d   = |centre of mass − centre|                 (distance from the real centre)
    //   dir = normalise(centre of mass − c)
    //   F   = dir · strength · (1 − d / radius)  for d ≤ radius, nothing beyond it;
    //         a radius ≤ 0 gives the full strength at any distance.
    // F is used as `mode` says: as a Force it acts over one step (Δv = F·dt / m), as an Impulse at
    // once (Δv = F / m).
    void AddExplosionForce(float strength, const glm::vec3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // ----- sleeping -----
    void WakeUp();
    void Sleep();
    bool Sleeping() const;

    // Whether the body is part of a physics world now.
    bool InWorld() const { return state != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class WorldImpl;
    BodyState* state = nullptr;
    WorldImpl* home = nullptr;  // the world that knows this body's id
    uint32_t physicsId = 0;
    // Motion kept while the body is outside a world, given to it when it joins.
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
};

}  // namespace eng
