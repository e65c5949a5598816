/*
 * Implements the scene node: its place in the tree, its cached world matrix and the life of its
 * components. Pose setters write local values and mark the subtree dirty; the world matrix is
 * rebuilt on the next read, parents first. Changes of visibility, by flag or by re-parenting, run
 * down the subtree and send the create, enable and disable hooks. The flags created, enableSent
 * and destroyed on each component keep a hook from being sent twice, even when a hook changes the
 * object it runs on.
 */
#include "engine/scene/Object.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/scene/Scene.h"

namespace eng {

Object::Object(Scene& scene, std::string n) : name(std::move(n)), owningScene(&scene) {}

Object::~Object() = default;

void Object::SetLayerRecursively(int l) {
    layer = l;
    for (Object* c : children) c->SetLayerRecursively(l);
}

// ----- activation -----

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o; o = o->parent)
        if (!o->activeSelf) return false;
    return true;
}

void Object::SetActive(bool active) {
    if (activeSelf == active) return;
    // Hooks depend on the effective state: under a hidden parent this flips only the flag, and
    // nothing is sent until the parent is shown.
    bool before = ActiveInHierarchy();
    activeSelf = active;
    bool after = ActiveInHierarchy();
    if (before != after) activationChanged(after);
}

void Object::activationChanged(bool nowActive) {
    // Components may add or remove components in their hooks: walk by index.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->destroyed) continue;
        if (nowActive) {
            if (!c->created) {
                // Set before the hook, so that a nested activation from inside OnCreate does not
                // create the component again.
                c->created = true;
                c->OnCreate();
            }
            // Asked again for each component, since an earlier hook may have hidden the object.
            if (c->enabled && !c->enableSent && ActiveInHierarchy()) {
                c->enableSent = true;
                if (c->startParked) owningScene->unparkStart(c);
                c->OnEnable();
            }
        } else if (c->enableSent) {
            c->enableSent = false;
            c->StopAllSequences();
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < children.size(); ++i) {
        Object* ch = children[i];
        // A child switched off by its own flag was hidden before and stays hidden, so its whole
        // subtree is skipped.
        if (ch->activeSelf) ch->activationChanged(nowActive);
    }
}

// Creates all components before enabling any, so an OnEnable here can rely on its siblings having
// been created. Components added by AddDeferred wait for this call or for a later activation.
void Object::runCreate() {
    if (!ActiveInHierarchy()) return;
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->destroyed || c->created) continue;
        c->created = true;
        c->OnCreate();
    }
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        // An OnCreate in the first pass may have removed, disabled or already enabled this
        // component, or hidden the object.
        if (c->destroyed || !c->created || c->enableSent || !c->enabled || !ActiveInHierarchy()) continue;
        c->enableSent = true;
        if (c->startParked) owningScene->unparkStart(c);
        c->OnEnable();
    }
}

// ----- hierarchy -----

void Object::SetParent(Object* newParent, bool keepWorldPose) {
    if (newParent == parent || newParent == this) return;
    if (newParent && newParent->IsDescendantOf(this)) return;  // would make a cycle
    bool before = ActiveInHierarchy();
    // The world pose has to be read before the parent changes, as it is computed through the
    // parent.
    glm::vec3 wp = Position();
    glm::quat wr = Rotation();
    glm::vec3 ws = LossyScale();

    auto& oldList = parent ? parent->children : owningScene->roots;
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    parent = newParent;
    (parent ? parent->children : owningScene->roots).push_back(this);

    if (keepWorldPose) {
        // Divides out the new parent's scale per axis: world scale 2 under a parent of scale 4
        // becomes local 0.5. An axis where the parent's scale is 0 takes the world value, avoiding
        // a division by zero.
        glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.0f);
        localScale = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                               ps.z != 0 ? ws.z / ps.z : ws.z);
        markPoseDirty();
        SetPose(wp, wr);
    } else {
        markPoseDirty();
    }
    // Moving between a shown and a hidden parent counts as showing or hiding the object.
    bool after = ActiveInHierarchy();
    if (before != after) activationChanged(after);
}

// Consumes one path part per turn: "Legs/Leg1" looks for "Legs", then for "Leg1" below it. Among
// children of the same name the first one wins, and the others are not tried if the rest of the
// path fails there.
Object* Object::Find(std::string_view path) const {
    const Object* o = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Object* next = nullptr;
        for (Object* c : o->children)
            if (c->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        o = next;
    }
    return const_cast<Object*>(o);
}

// The walk starts at the object itself, so an object counts as its own descendant.
bool Object::IsDescendantOf(const Object* ancestor) const {
    for (const Object* o = this; o; o = o->parent)
        if (o == ancestor) return true;
    return false;
}

std::string Object::Path() const { return parent ? parent->Path() + "/" + name : name; }

// ----- pose -----

void Object::markPoseDirty() {
    // Descends even if the node is already dirty, so that poseVersion rises on every change for
    // those who compare it.
    worldDirty = true;
    ++poseVersion;
    for (Object* c : children) c->markPoseDirty();
}

unsigned Object::PoseVersion() const { return poseVersion; }

void Object::SetLocalPosition(const glm::vec3& p) {
    localPosition = p;
    markPoseDirty();
}
void Object::SetLocalRotation(const glm::quat& q) {
    localRotation = q;
    markPoseDirty();
}
void Object::SetLocalScale(const glm::vec3& s) {
    localScale = s;
    markPoseDirty();
}
void Object::SetLocalPose(const glm::vec3& p, const glm::quat& q) {
    localPosition = p;
    localRotation = q;
    markPoseDirty();
}

void Object::updateWorld() const {
    if (!worldDirty) return;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    // Asking the parent for its matrix refreshes all stale ancestors first. The local matrix
    // scales, then rotates, then translates.
    world = parent ? parent->WorldMatrix() * local : local;
    worldDirty = false;
}

const glm::mat4& Object::WorldMatrix() const {
    updateWorld();
    return world;
}

glm::vec3 Object::Position() const { return glm::vec3(WorldMatrix()[3]); }

// Multiplied up from the quaternions rather than taken from the matrix, where scale and shear
// would distort it.
glm::quat Object::Rotation() const { return parent ? parent->Rotation() * localRotation : localRotation; }

glm::vec3 Object::LossyScale() const { return parent ? parent->LossyScale() * localScale : localScale; }

void Object::SetPosition(const glm::vec3& p) {
    localPosition = parent ? glm::vec3(glm::inverse(parent->WorldMatrix()) * glm::vec4(p, 1.0f)) : p;
    markPoseDirty();
}

void Object::SetRotation(const glm::quat& q) {
    localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * q) : q;
    markPoseDirty();
}

void Object::SetPose(const glm::vec3& p, const glm::quat& q) {
    if (parent) {
        // Both conversions go through the parent's current world pose, so a later move of the
        // parent carries this object along.
        localPosition = glm::vec3(glm::inverse(parent->WorldMatrix()) * glm::vec4(p, 1.0f));
        localRotation = glm::normalize(glm::inverse(parent->Rotation()) * q);
    } else {
        localPosition = p;
        localRotation = q;
    }
    markPoseDirty();
}

glm::vec3 Object::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Object::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Object::Right() const { return Rotation() * glm::vec3(1, 0, 0); }

glm::vec3 Object::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Object::InverseTransformPoint(const glm::vec3& w) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(w, 1.0f));
}
glm::vec3 Object::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

void Object::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - Position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    glm::vec3 z = glm::normalize(dir);
    glm::vec3 u = up;
    // With `up` almost parallel to the view direction the cross product would vanish, so another
    // axis stands in. Looking straight up, z is (0, 1, 0) and X is used, which makes the object's
    // up point along +X.
    if (std::abs(glm::dot(glm::normalize(u), z)) > 0.9999f) u = std::abs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 x = glm::normalize(glm::cross(u, z));
    glm::vec3 y = glm::cross(z, x);
    SetRotation(glm::normalize(glm::quat_cast(glm::mat3(x, y, z))));
}

void Object::RotateTowards(const glm::quat& target, float maxDegrees) {
    glm::quat from = Rotation();
    // The absolute value treats q and -q as the one rotation they are, and the clamp keeps
    // rounding from pushing acos out of its range.
    float d = std::min(1.0f, std::abs(glm::dot(from, target)));
    float angle = glm::degrees(2.0f * std::acos(d));
    if (angle <= maxDegrees || angle < 1e-4f) {
        SetRotation(target);
        return;
    }
    // The fraction of the way to go: with 90 degrees left and a limit of 30, a third of the arc.
    SetRotation(glm::normalize(glm::slerp(from, target, maxDegrees / angle)));
}

// ----- components -----

Component* Object::addComponent(std::unique_ptr<Component> c, bool createNow) {
    Component* raw = c.get();
    raw->owner = this;
    components.push_back(std::move(c));
    // Registered before any hook runs, so the scene knows the component even when its creation is
    // deferred or the object is hidden.
    owningScene->registerComponent(raw);
    if (createNow && ActiveInHierarchy()) {
        raw->created = true;
        raw->OnCreate();
        // OnCreate may have disabled or removed the component, hidden the object, or already
        // caused OnEnable to be sent.
        if (raw->enabled && !raw->enableSent && ActiveInHierarchy() && !raw->destroyed) {
            raw->enableSent = true;
            raw->OnEnable();
        }
    }
    return raw;
}

void Object::RemoveComponent(Component* c) {
    if (!c || c->owner != this || c->destroyed) return;
    if (c->enableSent) {
        c->enableSent = false;
        c->StopAllSequences();
        c->OnDisable();
    }
    if (c->created) c->OnDestroy();
    // The hooks have run at once, but the entry stays in the list, so walks by index keep their
    // place. Look-ups skip it from now on, and the flag below asks the scene to compact.
    c->destroyed = true;
    owningScene->needsCompact = true;
}

void Object::SendContact(const Contact& contact) {
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->ActiveAndEnabled() || !c->created) continue;
        owningScene->StartIfDue(c);  // set up before its first event
        // Checked again, because the start step can disable or remove the component.
        if (!c->destroyed && c->ActiveAndEnabled()) c->OnContact(contact);
    }
}

void Object::SendTrigger(Collider& other) {
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->ActiveAndEnabled() || !c->created) continue;
        owningScene->StartIfDue(c);
        if (!c->destroyed && c->ActiveAndEnabled()) c->OnTrigger(other);
    }
}

void Object::SurviveLoads() {
    // Made a root at its present world pose, so that it no longer hangs on a parent that the load
    // may remove.
    if (parent) SetParent(nullptr, true);
    surviveLoads = true;
}

}  // namespace eng
