/*
 * Builds a right-handed orthonormal frame that keeps the direction of x and bends z to fit, as a
 * quaternion.
 */
#include "engine/physics/JointAxes.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace eng {

glm::quat AxesFromXZ(const glm::vec3& xIn, const glm::vec3& zIn) {
    const glm::vec3 x = glm::length(xIn) > 1e-6f ? glm::normalize(xIn) : glm::vec3(1, 0, 0);
    glm::vec3 z = zIn - x * glm::dot(zIn, x);
    // With x = (0, 1, 0) and z along it, x is crossed with the X axis, giving (0, 0, -1).
    if (glm::length(z) < 1e-4f) z = std::abs(x.y) < 0.9f ? glm::cross(x, glm::vec3(0, 1, 0)) : glm::cross(x, glm::vec3(1, 0, 0));
    z = glm::normalize(z);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace eng
