/*
 * Builds a Bullet capsule from the scaled radius and height, along the chosen axis, with a volume
 * for sharing out mass.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <glm/ext/scalar_constants.hpp>

#include "engine/physics/BuiltShape.h"

namespace eng {

std::unique_ptr<BuiltShape> CapsuleCollider::buildShape(const glm::vec3& scale, bool) const {
    auto built = std::make_unique<BuiltShape>();
    const int axis = std::clamp(direction, 0, 2);
    const float along = scale[axis];
    // The caps must stay round, so the larger of the two cross scales sets the radius.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::max(std::abs(radius) * across, 1e-4f);
    // Bullet's capsule height is the straight part between the two caps.
    const float straight = std::max(std::abs(height) * along - 2.0f * r, 0.0f);
    // Radius 0.5 and height 2 at scale 1 leave 1 straight; height 1 or less leaves 0, a sphere.
    if (axis == 0) built->shape = std::make_unique<btCapsuleShapeX>(r, straight);
    else if (axis == 1) built->shape = std::make_unique<btCapsuleShape>(r, straight);
    else built->shape = std::make_unique<btCapsuleShapeZ>(r, straight);
    built->volume = glm::pi<float>() * r * r * (straight + 4.0f / 3.0f * r);
    return built;
}

}  // namespace eng
