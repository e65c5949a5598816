#pragma once
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/UIRect.h"

namespace eng {

// Where a rect node sits on the screen: its own rect in its own units (relative to its pivot,
// or to the screen's bottom-left for a canvas) and the affine map from those units to screen pixels.
struct RectFrame {
    UIRect local;
    glm::mat3 toScreen{1.0f};

    glm::vec2 ToScreen(glm::vec2 p) const { return glm::vec2(toScreen * glm::vec3(p, 1.0f)); }
    glm::vec2 ToLocal(glm::vec2 screen) const { return glm::vec2(glm::inverse(toScreen) * glm::vec3(screen, 1.0f)); }
    // Corners of the local rect on the screen, counter-clockwise from bottom-left.
    void Corners(glm::vec2 out[4]) const {
        out[0] = ToScreen(local.min);
        out[1] = ToScreen({local.max.x, local.min.y});
        out[2] = ToScreen(local.max);
        out[3] = ToScreen({local.min.x, local.max.y});
    }
    // The screen-pixel bounds of the (possibly rotated) rect.
    UIRect ScreenBounds() const {
        glm::vec2 c[4];
        Corners(c);
        UIRect r{c[0], c[0]};
        for (auto& p : c) {
            r.min = glm::min(r.min, p);
            r.max = glm::max(r.max, p);
        }
        return r;
    }
    // A point is inside when it falls in the local rect after undoing rotation and scale.
    bool Contains(glm::vec2 screen) const { return local.Contains(ToLocal(screen)); }
    // Screen pixels per local unit along x and y (canvas scale times every node scale above).
    glm::vec2 PixelScale() const {
        return {glm::length(glm::vec2(toScreen[0])), glm::length(glm::vec2(toScreen[1]))};
    }
    // True when local x/y map to screen x/y without rotation or mirroring.
    bool AxisAligned() const {
        return toScreen[0][1] == 0.0f && toScreen[1][0] == 0.0f && toScreen[0][0] > 0.0f && toScreen[1][1] > 0.0f;
    }
};

}  // namespace eng
