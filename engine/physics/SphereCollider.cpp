/*
 * Turns the collider's radius into a Bullet sphere, with the volume that weights it in a compound.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/ext/scalar_constants.hpp>

#include "engine/physics/BuiltShape.h"

namespace eng {

std::unique_ptr<BuiltShape> SphereCollider::buildShape(const glm::vec3& scale, bool) const {
    auto built = std::make_unique<BuiltShape>();
    // Radius -0.5 at scale (1, 2, 1) gives 1; zero becomes 1e-4.
    const float r = std::max(std::abs(radius) * std::max({scale.x, scale.y, scale.z}), 1e-4f);
    built->shape = std::make_unique<btSphereShape>(r);
    built->volume = 4.0f / 3.0f * glm::pi<float>() * r * r * r;
    return built;
}

}  // namespace eng
