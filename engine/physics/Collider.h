#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace eng {

class ColliderState;
class RigidBody;
class WorldImpl;
struct BuiltShape;

// A shape that takes part in collisions, or a trigger volume that only reports what enters it.
// It belongs to the nearest rigid body on its object or an ancestor; without one it is static.
// The object's scale applies to the shape. Switching the component off takes it out of the world.
//
// The fields are read when the collider joins the world; at run time use the setters (or change
// the fields and call Refresh).
class Collider : public Component {
    SH_COMPONENT(Collider)
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    // Surface properties; Bullet combines the two sides of a contact by multiplying them. On a
    // compound body the first collider's values apply to the whole body.
    float friction = 0.6f;
    float rollingFriction = 0.0f;   // resists rolling; lets round and hull shapes come to rest
    // Resists turning about the contact normal (a shard spinning on one tip). Bullet applies it
    // only where rolling friction is on as well.
    float spinningFriction = 0.0f;
    float restitution = 0.0f;      // bounciness, 0..1

    static void Reflect(Fields<Collider>& f) {
        f.Field("isTrigger", &Collider::isTrigger);
        f.Field("friction", &Collider::friction);
        f.Field("rollingFriction", &Collider::rollingFriction);
        f.Field("spinningFriction", &Collider::spinningFriction);
        f.Field("restitution", &Collider::restitution);
    }

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);
    void SetFriction(float value);
    void SetRollingFriction(float value);
    void SetSpinningFriction(float value);
    void SetRestitution(float value);
    // Rebuilds the shape after its fields were changed directly.
    void Refresh();

    // The rigid body this collider is part of, or nullptr for a static collider.
    RigidBody* AttachedRigidBody() const;
    bool InWorld() const { return state != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    friend class WorldImpl;
    // The shape's centre in the object's own (unscaled) space.
    virtual glm::vec3 localCenter() const { return glm::vec3(0.0f); }
    // Builds the Bullet shape at the given world scale; `onBody` asks for a shape a moving body can use.
    virtual std::unique_ptr<BuiltShape> buildShape(const glm::vec3& scale, bool onBody) const = 0;
    // Does ahead of time whatever makes a later buildShape at this scale cheap (loading a mesh,
    // building a hull that is kept), while the collider is not in the world yet. Shapes that
    // cost little to build do nothing here.
    virtual void buildAhead(const glm::vec3& scale, bool onBody) const {}

private:
    void surfaceChanged();
    ColliderState* state = nullptr;
    WorldImpl* home = nullptr;  // the world that knows this collider's id
    uint32_t physicsId = 0;
    WorldImpl* aheadHome = nullptr;  // the world whose queue of shapes to build ahead holds this collider
    size_t aheadSlot = 0;            // where in that queue
};

}  // namespace eng
