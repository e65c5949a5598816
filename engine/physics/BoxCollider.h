#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace eng {

// A box of `size` around `center` (both in the object's own space).
class BoxCollider : public Collider {
    SH_COMPONENT(BoxCollider)
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    static void Reflect(Fields<BoxCollider>& f) {
        f.Base<Collider>();
        f.Field("center", &BoxCollider::center);
        f.Field("size", &BoxCollider::size);
    }

protected:
    glm::vec3 localCenter() const override { return center; }
    std::unique_ptr<BuiltShape> buildShape(const glm::vec3& scale, bool onBody) const override;
};

}  // namespace eng
