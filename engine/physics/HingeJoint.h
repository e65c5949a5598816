#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/Joint.h"

namespace eng {

// Lets the bodies turn about one axis through the anchor (elbows, knees, doors). With limits on,
// the angle from the starting pose stays within [minAngle, maxAngle] degrees, measured as a
// right-handed turn of this body about `axis` relative to the connected one.
class HingeJoint : public Joint {
    SH_COMPONENT(HingeJoint)
public:
    glm::vec3 axis{1.0f, 0.0f, 0.0f};  // in the object's own space
    bool useLimits = false;
    float minAngle = -45.0f;
    float maxAngle = 45.0f;

    static void Reflect(Fields<HingeJoint>& f) {
        f.Base<Joint>();
        f.Field("axis", &HingeJoint::axis);
        f.Field("useLimits", &HingeJoint::useLimits);
        f.Field("minAngle", &HingeJoint::minAngle);
        f.Field("maxAngle", &HingeJoint::maxAngle);
    }

protected:
    glm::quat localAxes() const override;
    std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA,
                                                        const btTransform& frameInB) const override;
};

}  // namespace eng
