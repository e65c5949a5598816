#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Template.h"

namespace eng {

namespace {
struct Built {
    Object* object;
    const TemplateNode* node;
    Object* scope;  // object whose subtree reference paths start from
    std::string nodePath;
};

void collect(const TemplateNode& node, Object* obj, Object* scope, const std::string& path,
             std::vector<Built>& out) {
    Object* myScope = node.scopeRoot ? obj : scope;
    out.push_back({obj, &node, myScope, path});
    size_t i = 0;
    for (Object* child : obj->Children()) {
        const TemplateNode& cn = node.children[i++];
        collect(cn, child, myScope, path.empty() ? cn.name : path + "/" + cn.name, out);
    }
}
}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
    destroyAll(false);
    if (current == this) current = nullptr;
}

Object* Scene::Create(const std::string& n, Object* parent) {
    objectsVersion = ++objectEvents;
    objects.push_back(std::make_unique<Object>(*this, n));
    Object* o = objects.back().get();
    if (parent) {
        o->parent = parent;
        parent->children.push_back(o);
    } else {
        roots.push_back(o);
    }
    return o;
}

void Scene::registerComponent(Component* c) {
    components.push_back(c);
    if (c->updates) updating.push_back(c);
    pendingStart.push_back(c);
    c->serial = ++registrations;
}

const std::vector<Component*>& Scene::kept(std::type_index kind, bool (*isKind)(Component*)) const {
    auto it = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.type == kind; });
    if (it == kinds.end()) it = kinds.insert(kinds.end(), Kind{kind, {}, 0});
    if (it->scanned == registrations) return it->found;
    // Components registered since the last look sit at the end of the list, in order.
    size_t first = components.size();
    while (first > 0 && components[first - 1]->serial > it->scanned) --first;
    for (size_t i = first; i < components.size(); ++i)
        if (isKind(components[i])) it->found.push_back(components[i]);
    it->scanned = registrations;
    return it->found;
}

Object* Scene::Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation, Object* parent) {
    Object* o = Instantiate(t, parent);
    o->SetPose(position, rotation);
    return o;
}

Object* Scene::Instantiate(const Template& constT, Object* parent) {
    // A template named in a field is read from its file on its first instantiation.
    Template& t = const_cast<Template&>(constT);
    t.EnsureLoaded();
    // 1. Objects and empty components, with activity flags set but no events yet.
    std::function<Object*(const TemplateNode&, Object*)> build = [&](const TemplateNode& n, Object* p) {
        Object* o = Create(n.name, p);
        o->layer = n.layer;
        o->activeSelf = n.active;
        o->localPosition = n.position;
        o->localRotation = n.rotation;
        o->localScale = n.scale;
        o->markPoseDirty();
        for (const TemplateComponent& tc : n.components) o->AddDeferred(tc.type->create());
        for (const TemplateNode& cn : n.children) build(cn, o);
        return o;
    };

    std::vector<Object*> made;
    if (t.isScene) {
        for (const TemplateNode& n : t.root.children) made.push_back(build(n, parent));
    } else {
        made.push_back(build(t.root, parent));
    }

    // 2. Field values; references wait until every node exists.
    std::vector<Built> all;
    if (t.isScene) {
        size_t i = 0;
        for (Object* o : made) {
            const TemplateNode& n = t.root.children[i++];
            // Scene-wide references are paths from the scene root: resolve through the roots.
            collect(n, o, nullptr, n.name, all);
        }
    } else {
        collect(t.root, made[0], made[0], "", all);
    }
    std::vector<std::function<void()>> deferred;
    for (Built& b : all) {
        LoadContext ctx;
        ctx.file = t.file;
        ctx.node = b.nodePath.empty() ? b.node->name : b.nodePath;
        ctx.deferred = &deferred;
        Object* scope = b.scope;
        // References are resolved before Instantiate returns, so `made` outlives every use.
        ctx.resolve = [scope, &made](const std::string& path) -> Object* {
            if (scope) return scope->Find(path);
            size_t slash = path.find('/');
            std::string first = path.substr(0, slash);
            for (Object* r : made)
                if (r->name == first) return slash == std::string::npos ? r : r->Find(path.substr(slash + 1));
            return nullptr;
        };
        size_t ci = 0;
        auto& comps = b.object->Components();
        for (const TemplateComponent& tc : b.node->components) {
            Component* c = comps[ci++].get();
            for (auto& [key, value] : tc.fields.items()) {
                if (key == "type") continue;
                ctx.field = key;
                const FieldInfo* fi = tc.type->FindField(key);
                if (!fi) ctx.Fail("unknown field of " + tc.type->name);
                fi->read(c, value, ctx);
            }
        }
    }
    for (auto& d : deferred) d();

    // 3. Creation steps in tree order, then enable events.
    for (Object* o : made) {
        std::vector<Object*> stack{o};
        std::vector<Object*> order;
        while (!stack.empty()) {
            Object* x = stack.back();
            stack.pop_back();
            order.push_back(x);
            for (auto it = x->children.rbegin(); it != x->children.rend(); ++it) stack.push_back(*it);
        }
        for (Object* x : order) x->runCreate();
    }
    return made.empty() ? nullptr : made[0];
}

void Scene::Destroy(Object* o) {
    if (!o || o->destroyed) return;
    std::vector<Object*> stack{o};
    while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        x->destroyed = true;
        for (Object* c : x->children) stack.push_back(c);
    }
    toDestroy.push_back(o);
}

Object* Scene::FindObject(const std::string& n) const {
    for (auto& o : objects)
        if (!o->destroyed && o->name == n) return o.get();
    return nullptr;
}

void Scene::RunStarts() {
    // A first-frame step may create objects; they are set up in the same call.
    for (;;) {
        const uint64_t registeredBefore = registrations;
        std::vector<Component*> batch;
        batch.swap(pendingStart);
        for (Component* c : batch) {
            if (c->destroyed || c->started || c->owner->destroyed) continue;
            if (!c->created || !c->ActiveAndEnabled()) {
                // Starts once it is shown and enabled, which sends it back (unparkStart): a
                // smashed room holds thousands of hidden shard parts that are not looked at
                // again every frame.
                c->startParked = true;
                continue;
            }
            c->started = true;
            c->OnStart();
        }
        if (registrations == registeredBefore) break;
    }
}

void Scene::unparkStart(Component* c) {
    if (!c->startParked) return;
    c->startParked = false;
    if (!c->started && !c->destroyed) pendingStart.push_back(c);
}

bool Scene::StartIfDue(Component* c) {
    if (c->started || c->destroyed || !c->created || c->owner->destroyed || !c->ActiveAndEnabled()) return false;
    c->started = true;
    c->OnStart();
    return true;
}

void Scene::RunUpdates() {
    // Components made during the walk have their first per-frame step in the next frame.
    const size_t count = updating.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updating[i];
        if (!c || c->destroyed || !c->started || c->owner->destroyed) continue;
        if (!c->ActiveAndEnabled()) continue;
        c->OnUpdate();
    }
}

void Scene::destroyNow(Object* o) {
    objectsVersion = ++objectEvents;
    // Children first, so a parent's OnDestroy still sees a consistent subtree above it.
    for (size_t i = o->children.size(); i-- > 0;) destroyNow(o->children[i]);
    for (auto& cp : o->components) {
        Component* c = cp.get();
        if (c->destroyed) continue;
        if (c->enableSent) {
            c->enableSent = false;
            scheduler.StopOwnedBy(c);
            c->OnDisable();
        }
        scheduler.StopOwnedBy(c);
        if (c->created) c->OnDestroy();
        c->destroyed = true;
    }
    o->destroyed = true;
    needsCompact = true;
}

void Scene::compact() {
    auto dead = [](Component* c) { return c->destroyed; };
    components.erase(std::remove_if(components.begin(), components.end(), dead), components.end());
    updating.erase(std::remove_if(updating.begin(), updating.end(), dead), updating.end());
    for (Kind& k : kinds) k.found.erase(std::remove_if(k.found.begin(), k.found.end(), dead), k.found.end());
    pendingStart.erase(std::remove_if(pendingStart.begin(), pendingStart.end(), dead), pendingStart.end());
    for (auto& o : objects) {
        if (o->destroyed) continue;
        auto& cs = o->components;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyed; }), cs.end());
        auto& ch = o->children;
        ch.erase(std::remove_if(ch.begin(), ch.end(), [](Object* x) { return x->destroyed; }), ch.end());
    }
    roots.erase(std::remove_if(roots.begin(), roots.end(), [](Object* x) { return x->destroyed; }), roots.end());
    objects.erase(std::remove_if(objects.begin(), objects.end(), [](auto& x) { return x->destroyed; }),
                  objects.end());
    needsCompact = false;
}

void Scene::RunDeferred() {
    // Destruction may request more destruction (OnDestroy handlers): loop until none is left.
    while (!toDestroy.empty()) {
        std::vector<Object*> batch;
        batch.swap(toDestroy);
        for (Object* o : batch) {
            // Skip objects whose ancestor is in the batch: the ancestor takes them along.
            bool underAnother = false;
            for (Object* p = o->parent; p; p = p->parent)
                if (std::find(batch.begin(), batch.end(), p) != batch.end()) underAnother = true;
            if (!underAnother) destroyNow(o);
        }
    }
    if (needsCompact) compact();
    if (!pendingLoad.empty()) {
        std::string n;
        n.swap(pendingLoad);
        LoadNow(n);
    }
}

void Scene::destroyAll(bool keepSurvivors) {
    std::vector<Object*> rootsCopy = roots;
    for (Object* r : rootsCopy) {
        if (keepSurvivors && r->surviveLoads) continue;
        if (!r->destroyed) Destroy(r);
    }
    std::vector<Object*> batch;
    batch.swap(toDestroy);
    for (Object* o : batch) destroyNow(o);
    compact();
    if (!keepSurvivors) scheduler.StopAll();
}

void Scene::LoadNow(const std::string& sceneName) {
    // Hold the template before tearing down, so a broken scene fails before anything is lost.
    Template* t = Assets::Get<Template>("scene:" + sceneName);
    destroyAll(true);
    name = sceneName;
    Time::sceneStartTime = Time::time;
    Scene* previous = current;
    current = this;
    Instantiate(*t, nullptr);
    if (onLoaded) onLoaded(*this);
    if (previous && previous != this) current = previous;
}

}  // namespace eng
