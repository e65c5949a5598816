#pragma once
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/sequence/Sequence.h"

namespace eng {

class Template;

// The loaded scene: owns every object, runs the component steps in the frame order and swaps
// itself for a newly requested scene at the end of a frame.
//
// Lifetimes: everything the scene owns (objects, components, their sequences) is gone after a
// scene load. Class-wide state of the game's types (statics) is not touched and survives it;
// a class-wide pointer to a component must be cleared by that component's OnDestroy.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene being run (one at a time).
    static Scene* Current() { return current; }
    static void SetCurrent(Scene* s) { current = s; }

    // A new empty object (a root unless a parent is given).
    Object* Create(const std::string& name, Object* parent = nullptr);
    // Instantiates a template at a world pose (under a parent if given, keeping that world pose).
    Object* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                        Object* parent = nullptr);
    // Instantiates a template under a parent with the template's own local pose.
    Object* Instantiate(const Template& t, Object* parent = nullptr);
    // Marks an object (and its children) for destruction at the end of the frame.
    void Destroy(Object* o);

    // The first active and enabled component of a kind, in creation order.
    template <class T>
    T* FindFirst() const {
        for (Component* c : components)
            if (c && !c->destroyed)
                if (auto* t = dynamic_cast<T*>(c))
                    if (c->ActiveAndEnabled()) return t;
        return nullptr;
    }
    template <class T>
    void FindAll(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : components)
            if (c && !c->destroyed)
                if (auto* t = dynamic_cast<T*>(c))
                    if (includeInactive || c->ActiveAndEnabled()) out.push_back(t);
    }
    // The same as FindAll (active and enabled ones, in creation order), from a list of that kind
    // kept as components are made and destroyed: for kinds looked up often (canvases at every
    // pointer event), where walking every component of a smashed room each time would not do.
    template <class T>
    void FindAllKept(std::vector<T*>& out) const {
        for (Component* c : kept(typeid(T), [](Component* x) { return dynamic_cast<T*>(x) != nullptr; }))
            if (!c->destroyed && c->ActiveAndEnabled()) out.push_back(dynamic_cast<T*>(c));
    }
    Object* FindObject(const std::string& name) const;
    const std::vector<Object*>& Roots() const { return roots; }
    size_t ObjectCount() const { return objects.size(); }
    // Changes whenever an object of this scene is made or destroyed, and is never the same for two
    // scenes: a look-up by name (names are given when objects are made) holds while it stays put.
    uint64_t ObjectsVersion() const { return objectsVersion; }

    // ----- scene loading -----
    // Asks for the named scene to replace this one at the end of the frame.
    void RequestLoad(const std::string& name) { pendingLoad = name; }
    bool LoadPending() const { return !pendingLoad.empty(); }
    const std::string& Name() const { return name; }
    // Replaces all objects (except those that survive loads) by the named scene's, now.
    void LoadNow(const std::string& sceneName);

    // ----- the frame steps, called by the frame loop in this order -----
    void RunStarts();        // first-frame step of components not yet started (and of those they create)
    // The first-frame step of one component now, if it is created, shown and enabled and has not
    // had it; true when it ran. Events call it so that nothing reaches a component before its set-up.
    bool StartIfDue(Component* c);
    void RunUpdates();       // per-frame step of every enabled component (of a class that has one)
    void RunFrameWaits() { scheduler.ResumeFrameWaits(); }
    void RunEndOfFrame() { scheduler.ResumeEndOfFrame(); }
    void RunDeferred();      // destruction, then a requested scene load

    Scheduler& Sequences() { return scheduler; }

    // Called after a scene has been loaded (the frame loop writes the trace line, resets scene time).
    static inline std::function<void(Scene&)> onLoaded;

private:
    friend class Object;
    friend class Component;
    void registerComponent(Component* c);
    // A parked component has been enabled in a shown object: its first-frame step is due.
    void unparkStart(Component* c);
    void destroyNow(Object* o);
    void destroyAll(bool keepSurvivors);
    void compact();
    // The components of one kind (of those registered so far), for FindAllKept.
    const std::vector<Component*>& kept(std::type_index kind, bool (*isKind)(Component*)) const;

    static inline Scene* current = nullptr;
    std::string name;
    std::string pendingLoad;
    std::vector<std::unique_ptr<Object>> objects;
    std::vector<Object*> roots;
    std::vector<Component*> components;  // creation order
    // Those of them whose class has a per-frame step, in the same order: the per-frame walk.
    std::vector<Component*> updating;
    std::vector<Component*> pendingStart;
    std::vector<Object*> toDestroy;
    Scheduler scheduler;
    bool needsCompact = false;
    uint64_t registrations = 0;  // components registered so far
    struct Kind {
        std::type_index type;
        std::vector<Component*> found;  // creation order
        uint64_t scanned = 0;           // registrations looked at
    };
    mutable std::vector<Kind> kinds;
    static inline uint64_t objectEvents = 0;  // objects made or destroyed in any scene
    uint64_t objectsVersion = ++objectEvents;
};

}  // namespace eng
