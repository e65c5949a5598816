/*
 * Blends two poses bone by bone, positions and scales linearly and rotations through
 * BlendRotation.
 */
#include "engine/anim/Pose.h"

#include <glm/geometric.hpp>

namespace eng {

glm::quat BlendRotation(const glm::quat& a, const glm::quat& b, float w) {
    // q and -q are the same rotation; a negative dot product means -b is the nearer of the two.
    glm::quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    glm::quat q = a * (1.0f - w) + bb * w;
    float len = glm::length(q);
    return len > 1e-8f ? q / len : a;
}

void BlendPoses(std::span<const BonePose> a, std::span<const BonePose> b, float w, std::span<BonePose> out) {
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].position = a[i].position + (b[i].position - a[i].position) * w;
        out[i].rotation = BlendRotation(a[i].rotation, b[i].rotation, w);
        out[i].scale = a[i].scale + (b[i].scale - a[i].scale) * w;
    }
}

}  // namespace eng
