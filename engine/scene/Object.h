#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

// A scene object: a node in the transform hierarchy, a layer, an active flag and components.
// The scene owns every object; use Scene::Destroy, never delete.
class Object {
public:
    explicit Object(Scene& scene, std::string name = {});
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    Scene& scene() const { return *owningScene; }
    int Layer() const { return layer; }
    void SetLayer(int l) { layer = l; }
    // Sets the layer of this object and all of its descendants.
    void SetLayerRecursively(int l);

    // ----- activation (show / hide) -----
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // ----- node: parent and children -----
    Object* Parent() const { return parent; }
    const std::vector<Object*>& Children() const { return children; }
    // Re-parents the object; by default it keeps its world pose.
    void SetParent(Object* newParent, bool keepWorldPose = true);
    // The descendant at a slash-separated path of child names ("Legs/Leg1"); "" is this object.
    Object* Find(std::string_view path) const;
    bool IsDescendantOf(const Object* ancestor) const;
    // Path from the scene root, for messages.
    std::string Path() const;

    // ----- node: pose -----
    glm::vec3 LocalPosition() const { return localPosition; }
    glm::quat LocalRotation() const { return localRotation; }
    glm::vec3 LocalScale() const { return localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalPose(const glm::vec3& p, const glm::quat& q);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // World scale, ignoring any shear from rotated non-uniform parents.
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPose(const glm::vec3& p, const glm::quat& q);
    const glm::mat4& WorldMatrix() const;

    // Local axes in world space (the object looks along +Z, up is +Y, right is +X).
    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    // Turns the object so that +Z points at the target; keeps the rotation if the target is the position.
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));
    // Turns the world rotation towards `target` by at most `maxDegrees`.
    void RotateTowards(const glm::quat& target, float maxDegrees);
    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }

    // Bumped whenever this object's world pose may have changed (own or an ancestor's change).
    unsigned PoseVersion() const;

    // ----- components -----
    // Adds a component; its creation step runs at once if the object is active.
    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->updates = HasOwnUpdate<T>;
        addComponent(std::move(c), true);
        return raw;
    }
    // Adds a component whose creation step the caller will trigger (template instantiation).
    Component* AddDeferred(std::unique_ptr<Component> c) { return addComponent(std::move(c), false); }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    template <class T>
    T* Get() const {
        for (auto& c : components)
            if (!c->destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetAll(std::vector<T*>& out) const {
        for (auto& c : components)
            if (!c->destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // This object first, then its descendants depth-first; hidden ones only if asked.
    template <class T>
    T* GetInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = Get<T>()) return t;
        for (Object* ch : children)
            if (T* t = ch->GetInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetAll<T>(out);
        for (Object* ch : children) ch->GetAllInChildren<T>(out, includeInactive);
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetInParent() const {
        for (const Object* o = this; o; o = o->parent)
            if (T* t = o->Get<T>()) return t;
        return nullptr;
    }

    // Destroys one component at the end of the frame.
    void RemoveComponent(Component* c);

    // Delivers a physics contact / trigger entry to every enabled component.
    void SendContact(const Contact& contact);
    void SendTrigger(Collider& other);

    bool Destroyed() const { return destroyed; }
    // The object (a root) is kept when a new scene is loaded.
    void SurviveLoads();
    bool SurvivesLoads() const { return surviveLoads; }

private:
    friend class Scene;
    Component* addComponent(std::unique_ptr<Component> c, bool createNow);
    void markPoseDirty();
    void updateWorld() const;
    void activationChanged(bool nowActive);
    void runCreate();

    Scene* owningScene;
    Object* parent = nullptr;
    std::vector<Object*> children;
    std::vector<std::unique_ptr<Component>> components;
    int layer = 0;
    bool activeSelf = true;
    bool destroyed = false;
    bool surviveLoads = false;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    mutable glm::mat4 world{1.0f};
    mutable bool worldDirty = true;
    unsigned poseVersion = 0;
};

template <class T>
T* Component::Get() const {
    return owner->Get<T>();
}
template <class T>
T* Component::GetInChildren(bool includeInactive) const {
    return owner->GetInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetInParent() const {
    return owner->GetInParent<T>();
}

}  // namespace eng
