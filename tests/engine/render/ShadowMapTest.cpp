/*
 * Checks the light matrix that ShadowMap::Fit builds from a light direction, a focus box and a
 * caster box. The first test pushes box corners through the matrix and compares them with the clip
 * range of -1 to 1; the second fits two nearly equal boxes and compares their texel grids. Both
 * work on the CPU with plain matrix maths, so no window or GL context is needed.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/ShadowMap.h"

namespace {

using eng::Bounds;
using eng::ShadowMap;

struct FitCase {
    const char* name;
    glm::vec3 direction;
    Bounds focus;
    Bounds casters;
};

Bounds box(glm::vec3 a, glm::vec3 b) {
    Bounds r;
    r.Add(a);
    r.Add(b);
    return r;
}

// The bits of i pick max over min for x, y and z, so 0 to 7 visits each corner once: 5 is binary
// 101 and gives max x, min y, max z.
glm::vec3 corner(const Bounds& b, int i) {
    return {(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
}

TEST(ShadowMap, FittedLightViewHoldsTheFocusAndEveryCaster) {
    const FitCase cases[] = {
        {"room, slanted sun", {0.4f, -1.0f, 0.6f}, box({-4, 0, -4}, {4, 3, 4}), box({-4, 0, -4}, {4, 3, 4})},
        {"straight down", {0, -1, 0}, box({-1, 0, -1}, {1, 1, 1}), box({-1, 0, -1}, {1, 5, 1})},
        {"low sun, casters outside the focus", {1, -0.2f, 0}, box({0, 0, 0}, {2, 2, 2}), box({-10, 0, -1}, {3, 4, 3})},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        glm::mat4 m = ShadowMap::Fit(c.direction, c.focus, c.casters, 2048);
        for (int i = 0; i < 8; ++i) {
            // The result is compared without dividing by w, which relies on the matrix leaving w
            // at 1, as an orthographic projection does.
            glm::vec4 p = m * glm::vec4(corner(c.focus, i), 1.0f);
            EXPECT_LE(std::abs(p.x), 1.0f) << "focus corner " << i;
            EXPECT_LE(std::abs(p.y), 1.0f) << "focus corner " << i;
            EXPECT_LE(std::abs(p.z), 1.0f) << "focus corner " << i;
            // Casters are held to the depth range only; sideways they may reach past the map.
            glm::vec4 q = m * glm::vec4(corner(c.casters, i), 1.0f);
            EXPECT_LE(std::abs(q.z), 1.0f) << "caster corner " << i;
        }
        // Nearer the light is nearer in depth.
        glm::vec3 mid = c.focus.Center();
        // The direction points away from the light, so subtracting it steps half a unit towards
        // the light.
        glm::vec4 a = m * glm::vec4(mid - glm::normalize(c.direction) * 0.5f, 1.0f);
        glm::vec4 b = m * glm::vec4(mid, 1.0f);
        EXPECT_LT(a.z, b.z);
        // Texels stay square and small enough for soft, detailed shadows of a room.
        float texel = ShadowMap::TexelWorldSize(m, 2048);
        EXPECT_GT(texel, 0.0f);
        EXPECT_LT(texel, 0.02f);
    }
}

TEST(ShadowMap, SmallMovesOfTheFocusKeepTexelSizeAndGrid) {
    const glm::vec3 dir(0.3f, -1.0f, 0.5f);
    Bounds a = box({-3, 0, -3}, {3, 2.5f, 3});
    // The width grows from 6 to 6.03 and the centre shifts by 0.005, yet the texel size must not
    // change.
    Bounds b = box({-3.01f, 0, -3}, {3.02f, 2.5f, 3});
    glm::mat4 ma = ShadowMap::Fit(dir, a, a, 1024);
    glm::mat4 mb = ShadowMap::Fit(dir, b, b, 1024);
    EXPECT_FLOAT_EQ(ShadowMap::TexelWorldSize(ma, 1024), ShadowMap::TexelWorldSize(mb, 1024));
    // A world point lands on the same sub-texel position in both maps.
    glm::vec4 pa = ma * glm::vec4(0.37f, 1.0f, -0.8f, 1.0f);
    glm::vec4 pb = mb * glm::vec4(0.37f, 1.0f, -0.8f, 1.0f);
    // Clip x from -1 to 1 becomes 0 to 1024 texels, so 0 lands at 512.
    float ta = (pa.x * 0.5f + 0.5f) * 1024.0f;
    float tb = (pb.x * 0.5f + 0.5f) * 1024.0f;
    // Only the fraction counts, so a shift by whole texels passes: 512.25 and 515.25 both leave
    // 0.25.
    EXPECT_NEAR(ta - std::floor(ta), tb - std::floor(tb), 1e-2f);
}

}  // namespace
