#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/Joint.h"

namespace eng {

// A ball joint with a cone for ragdoll limbs: the body may twist about `axis` and swing away from
// it, within limits in degrees (swing1 about `swingAxis`, swing2 about the axis normal to both).
// The twist range is symmetric: the larger of |lowTwistLimit| and |highTwistLimit| applies both ways.
class CharacterJoint : public Joint {
    SH_COMPONENT(CharacterJoint)
public:
    glm::vec3 axis{1.0f, 0.0f, 0.0f};       // twist axis, in the object's own space
    glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;

    static void Reflect(Fields<CharacterJoint>& f) {
        f.Base<Joint>();
        f.Field("axis", &CharacterJoint::axis);
        f.Field("swingAxis", &CharacterJoint::swingAxis);
        f.Field("lowTwistLimit", &CharacterJoint::lowTwistLimit);
        f.Field("highTwistLimit", &CharacterJoint::highTwistLimit);
        f.Field("swing1Limit", &CharacterJoint::swing1Limit);
        f.Field("swing2Limit", &CharacterJoint::swing2Limit);
    }

protected:
    glm::quat localAxes() const override;
    std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA,
                                                        const btTransform& frameInB) const override;
};

}  // namespace eng
