#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <span>

namespace eng {

// The local pose of one bone: translation, rotation, scale.
struct BonePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// Rotation blend along the shorter way, normalised (close to a slerp for the small angles
// between the poses of a cross-fade, and cheaper).
glm::quat BlendRotation(const glm::quat& a, const glm::quat& b, float w);

// out[i] = a[i] blended towards b[i] by w (0 = a, 1 = b). All three have the same size; out may be a.
void BlendPoses(std::span<const BonePose> a, std::span<const BonePose> b, float w, std::span<BonePose> out);

}  // namespace eng
