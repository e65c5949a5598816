#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>

#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace eng {

class JointState;
class WorldImpl;

// Holds the rigid body on its own object to `connectedBody` (or to the world when that is empty).
// The joint is made from the bodies' poses at the moment both are in the world; the two
// bodies do not collide with each other while it holds. A joint loaded with more than
// breakForce (N) breaks for good.
class Joint : public Component {
    SH_COMPONENT(Joint)
public:
    Joint();
    ~Joint() override;

    RigidBody* connectedBody = nullptr;
    float breakForce = std::numeric_limits<float>::infinity();
    // Where the joint sits, in its object's own space.
    glm::vec3 anchor{0.0f};
    // Solver passes for this joint per step; 0 keeps the world's. Chains of light and heavy
    // bodies (a ragdoll's hand on its arm) stay together with more.
    int solverIterations = 0;

    static void Reflect(Fields<Joint>& f) {
        f.Field("connectedBody", &Joint::connectedBody);
        f.Field("breakForce", &Joint::breakForce);
        f.Field("anchor", &Joint::anchor);
        f.Field("solverIterations", &Joint::solverIterations);
    }

    // Re-attaches the joint to another body (or to the world), from the poses of now.
    void SetConnectedBody(RigidBody* body);
    // Whether the joint holds its bodies now (both bodies are in the world and it has not broken).
    bool Holding() const;
    bool Broken() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    friend class WorldImpl;
    // The joint's axes in its object's own space (the constraint's frame).
    virtual glm::quat localAxes() const { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }
    // Builds the constraint between two bodies, the joint frame given in each body's own frame.
    virtual std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameInA,
                                                                const btTransform& frameInB) const = 0;

private:
    JointState* state = nullptr;
    WorldImpl* home = nullptr;  // the world the joint is registered with
};

}  // namespace eng
