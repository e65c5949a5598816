#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <type_traits>

#include "engine/sequence/Sequence.h"

namespace eng {

class Object;
class Scene;
class Collider;
class RigidBody;
struct TypeInfo;

class Component;
// Whether a component class has a per-frame step of its own: a class that does not is left out
// of the scene's per-frame walk (most of a smashed room's components never update).
template <class T>
inline constexpr bool HasOwnUpdate = !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;

// One physics contact as a component sees it, the first time two colliders touch.
struct Contact {
    Collider* other = nullptr;       // the other collider
    Object* otherObject = nullptr;   // the other collider's object
    RigidBody* otherBody = nullptr;  // the other side's rigid body, if it has one
    float impulse = 0.0f;            // magnitude of the total impulse of the contact in that step (N·s)
    glm::vec3 point{0.0f};           // a contact point in world space
    glm::vec3 normal{0.0f};          // from the other collider towards this one
    glm::vec3 relativeVelocity{0.0f};
};

// A unit of behaviour on a scene object. The engine calls the On* hooks; all are optional.
class Component {
public:
    virtual ~Component() = default;

    // Creation step: once, when the object is instantiated (or first activated, if created hidden).
    virtual void OnCreate() {}
    // First-frame step: once, before the component's first per-frame step.
    virtual void OnStart() {}
    // Per-frame step, while the object is active and the component enabled.
    virtual void OnUpdate() {}
    // A collider of this object (or of its rigid body) began touching another.
    virtual void OnContact(const Contact& contact) {}
    // Another collider entered a trigger collider of this object.
    virtual void OnTrigger(Collider& other) {}
    // The component became active and enabled / stopped being so.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // The object or component is being destroyed (only after OnCreate ran).
    virtual void OnDestroy() {}

    // The type record of the component's class (name and fields), for loading and look-ups.
    virtual const TypeInfo& Type() const = 0;

    Object& object() const { return *owner; }
    Scene& scene() const;

    bool Enabled() const { return enabled; }
    // Switching a component off stops its per-frame step and its sequences.
    void SetEnabled(bool on);
    bool ActiveAndEnabled() const;

    // Starts a timed sequence owned by this component: it runs at once up to its first wait,
    // and stops when the component is destroyed, disabled or its object hidden.
    SequenceHandle Start(Sequence sequence);
    void StopAllSequences();

    template <class T>
    T* Get() const;
    template <class T>
    T* GetInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetInParent() const;

private:
    friend class Object;
    friend class Scene;
    template <class T>
    friend TypeInfo& MakeTypeInfo(const char* name);
    Object* owner = nullptr;
    bool enabled = true;
    bool created = false;
    bool started = false;
    bool enableSent = false;
    bool destroyed = false;
    // Waiting for its first-frame step while hidden or disabled: out of the scene's start list
    // until it is enabled in a shown object (see Scene::RunStarts).
    bool startParked = false;
    // Its class has a per-frame step (see HasOwnUpdate); a component made by a way that cannot
    // tell is taken to have one.
    bool updates = true;
    uint64_t serial = 0;  // its place in the scene's registration order, from 1
};

}  // namespace eng
