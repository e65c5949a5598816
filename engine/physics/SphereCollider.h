#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace eng {

// A sphere around `center`; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
    SH_COMPONENT(SphereCollider)
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    static void Reflect(Fields<SphereCollider>& f) {
        f.Base<Collider>();
        f.Field("center", &SphereCollider::center);
        f.Field("radius", &SphereCollider::radius);
    }

protected:
    glm::vec3 localCenter() const override { return center; }
    std::unique_ptr<BuiltShape> buildShape(const glm::vec3& scale, bool onBody) const override;
};

}  // namespace eng
