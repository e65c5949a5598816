#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <limits>
#include <vector>

#include "engine/physics/RaycastHit.h"

namespace eng {

class Collider;
class Object;

// Queries against the current physics world; with no world they find nothing.
class Physics {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t LayerBit(int layer) { return 1u << (layer & 31); }

    // The closest collider (triggers only if the world says so) along the ray within maxDistance,
    // on a layer in layerMask. Colliders on other layers are passed through.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), uint32_t layerMask = AllLayers);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                        RaycastHit& hit) {
        return Raycast(origin, direction, hit, maxDistance, layerMask);
    }
    // Colliders on a layer in layerMask whose shapes overlap the sphere.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask = AllLayers);
    // Builds the costly shapes of the colliders below `root` ahead, before they join the world
    // (see PhysicsWorld::PrepareAhead); with no world it does nothing.
    static void PrepareAhead(Object& root);
};

}  // namespace eng
