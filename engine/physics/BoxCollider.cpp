#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/physics/BuiltShape.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/HullPairs.h"

namespace eng {

std::unique_ptr<BuiltShape> BoxCollider::buildShape(const glm::vec3& scale, bool) const {
    auto built = std::make_unique<BuiltShape>();
    const glm::vec3 half = glm::max(glm::abs(size) * scale * 0.5f, glm::vec3(1e-4f));
    // Bullet keeps the box's margin inside its extents (and small for thin boxes): the box is exact.
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Its faces, for hulls meeting it to find the touching face at once (see HullPairs).
    GiveBoxFaces(*box);
    built->shape = std::move(box);
    built->volume = 8.0f * half.x * half.y * half.z;
    return built;
}

}  // namespace eng
