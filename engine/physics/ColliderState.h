#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/physics/BuiltShape.h"
#include "engine/physics/ProxyInfo.h"

namespace eng {

class BodyState;
class Collider;

// The Bullet side of one collider in the world.
class ColliderState {
public:
    Collider* owner = nullptr;
    uint32_t id = 0;
    std::unique_ptr<BuiltShape> shape;
    glm::vec3 builtScale{0.0f};
    bool shapeDirty = true;
    bool builtOnBody = false;   // built as a hull for a moving body

    // Attachment: the body whose shape this collider is part of (nullptr: static).
    BodyState* body = nullptr;
    bool trigger = false;       // the trigger flag the current set-up was made with
    int childIndex = -1;        // in the body's compound
    btTransform localInBody = btTransform::getIdentity();  // shape frame in the body object's frame
    unsigned seenVersion = 0;   // pose version of the collider's object when last read
    int seenLayer = -1;

    // Own collision object: static colliders and triggers (attached triggers follow their body).
    std::unique_ptr<btCollisionObject> object;
    ProxyInfo info;
    bool inWorld = false;
    bool movedLastStep = false;  // a static collider that game code moved: kept awake for a step

    // Book-keeping of the world's lists.
    bool attachPending = false;
    bool objectDirty = false;
    bool isStaticListed = false;
    size_t index = 0;  // in the world's collider list
};

}  // namespace eng
