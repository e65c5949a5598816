#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace eng {

// A capsule around `center` along the object's X (direction 0), Y (1) or Z (2) axis; `height`
// is the whole length, caps included (never less than the diameter).
class CapsuleCollider : public Collider {
    SH_COMPONENT(CapsuleCollider)
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    static void Reflect(Fields<CapsuleCollider>& f) {
        f.Base<Collider>();
        f.Field("center", &CapsuleCollider::center);
        f.Field("radius", &CapsuleCollider::radius);
        f.Field("height", &CapsuleCollider::height);
        f.Field("direction", &CapsuleCollider::direction);
    }

protected:
    glm::vec3 localCenter() const override { return center; }
    std::unique_ptr<BuiltShape> buildShape(const glm::vec3& scale, bool onBody) const override;
};

}  // namespace eng
