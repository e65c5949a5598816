#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng {

// The rotation whose local X and Z axes are `x` and (`z` made normal to `x`); a z along x is replaced.
glm::quat AxesFromXZ(const glm::vec3& x, const glm::vec3& z);

}  // namespace eng
