#pragma once
#include "engine/physics/Joint.h"

namespace eng {

// Locks the two bodies together in their relative pose (a hat on a head).
class FixedJoint : public Joint {
    SH_COMPONENT(FixedJoint)
public:
    static void Reflect(Fields<FixedJoint>& f) { f.Base<Joint>(); }

protected:
    std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA,
                                                        const btTransform& frameInB) const override;
};

}  // namespace eng
