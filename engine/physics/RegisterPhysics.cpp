/*
 * One call puts the eight physics components into the type registry. A new component class needs
 * its own line here to be registered with them; the base class Collider has none.
 */
#include "engine/physics/RegisterPhysics.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

void RegisterPhysicsComponents() {
    Types::Register<RigidBody>();
    Types::Register<BoxCollider>();
    Types::Register<SphereCollider>();
    Types::Register<CapsuleCollider>();
    Types::Register<MeshCollider>();
    Types::Register<FixedJoint>();
    Types::Register<HingeJoint>();
    Types::Register<CharacterJoint>();
}

}  // namespace eng
