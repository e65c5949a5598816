#pragma once
#include <glm/vec2.hpp>

#include "engine/scene/Reflect.h"

namespace eng {

// A drop shadow under the Image or Text on the same object: the same shape, drawn first in
// effectColor, shifted by effectDistance (reference pixels, y up, so (4, -4) falls down-right).
// Rounded images can soften its edge.
class Shadow : public Component {
    SH_COMPONENT(Shadow)
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance{4.0f, -4.0f};
    float softness = 0.0f;  // reference pixels of blur at the edge (rounded images)

    static void Reflect(Fields<Shadow>& f) {
        f.Field("effectColor", &Shadow::effectColor)
            .Field("effectDistance", &Shadow::effectDistance)
            .Field("softness", &Shadow::softness);
    }
};

}  // namespace eng
