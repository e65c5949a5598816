#pragma once
#include <algorithm>
#include <glm/vec2.hpp>

namespace eng {

// An axis-aligned rectangle, min corner bottom-left (y up), in whatever units its owner uses.
struct UIRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    // Edges count as inside, so a touch on the border line of two buttons hits one of them.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const UIRect&) const = default;
};

}  // namespace eng
