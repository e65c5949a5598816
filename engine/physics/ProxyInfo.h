#pragma once
#include <cstdint>
#include <vector>

namespace eng {

class BodyState;
class ColliderState;

// What the physics layer knows about one Bullet collision object (its user pointer): read by the
// pair filter, the contact tracker and the queries.
struct ProxyInfo {
    enum class Kind : uint8_t { Static, Kinematic, Dynamic };
    Kind kind = Kind::Static;
    bool trigger = false;
    bool collides = true;     // false: has no shape, or collisions are switched off
    BodyState* body = nullptr;  // the body the object belongs to, if any
    // The collider of a one-shape object, or the colliders of a compound by child index.
    ColliderState* single = nullptr;
    const std::vector<ColliderState*>* children = nullptr;
    uint32_t queryLayers = 0;  // layer bits of its colliders
    int solverIterations = 0;  // a body's own solver iterations (0: the world's count)

    ColliderState* ColliderAt(int childIndex) const {
        if (!children) return single;
        if (children->empty()) return nullptr;
        // Points without a child index (predictive contacts) go to the first child.
        if (childIndex < 0 || childIndex >= int(children->size())) return (*children)[0];
        return (*children)[size_t(childIndex)];
    }

    // Whether two objects are worth a broadphase pair. Layers are checked before this (filter
    // group and mask). Static things never meet static things, nor kinematic ones unless one is a
    // trigger (a trigger reports kinematic bodies entering it); a body never meets itself.
    static bool Pairs(const ProxyInfo& a, const ProxyInfo& b) {
        if (!a.collides || !b.collides) return false;
        if (a.body && a.body == b.body) return false;
        if (a.kind == Kind::Dynamic || b.kind == Kind::Dynamic) return true;
        if (a.kind == Kind::Static && b.kind == Kind::Static) return false;
        return a.trigger || b.trigger;
    }
};

}  // namespace eng
