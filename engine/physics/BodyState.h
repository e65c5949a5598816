#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/ProxyInfo.h"

namespace eng {

class ColliderState;
class JointState;
class Object;
class RigidBody;

// The Bullet side of one rigid body in the world.
class BodyState {
public:
    RigidBody* owner = nullptr;
    uint32_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // when there are several solid colliders
    std::unique_ptr<btEmptyShape> empty;        // when there are none
    // The body's frame (centre of mass) in its object's frame, and back.
    btTransform comLocal = btTransform::getIdentity();
    btTransform comLocalInverse = btTransform::getIdentity();
    // The inertia worked out for inertiaMass; other masses scale it.
    btVector3 inertia{1.0f, 1.0f, 1.0f};
    float inertiaMass = 1.0f;
    float shapeRadius = 0.0f;  // smallest half extent of the shape, for continuous collision detection
    float sleepDelay = 2.0f;   // seconds at rest before it may sleep (the body's or the world's)

    std::vector<ColliderState*> solids;    // by child index
    std::vector<ColliderState*> triggers;  // each with its own collision object
    std::vector<JointState*> joints;
    bool hasChildObjectColliders = false;  // colliders on descendants, whose offsets may change
    ProxyInfo info;

    unsigned writtenVersion = 0;  // object pose version after our last write (or read)
    int seenLayer = -1;
    Object* parentSeen = nullptr;
    BodyState* ancestorBody = nullptr;  // nearest body above in the hierarchy
    uint64_t writtenStep = ~uint64_t(0);
    bool awakeLastStep = true;
    btVector3 velocityBefore{0.0f, 0.0f, 0.0f};  // linear velocity at the start of the step

    bool inWorld = false;
    bool dirty = false;
    bool seenInKillVolume = false;  // has been inside the world's kill volume
    bool escaped = false;           // handed to the escape handler already
    size_t index = 0;  // in the world's body list
};

}  // namespace eng
