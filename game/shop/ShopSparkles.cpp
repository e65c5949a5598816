#include "game/shop/ShopSparkles.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/Time.h"
#include "engine/scene/Object.h"

namespace {
// The sparks' scatter is a look only: it comes from a generator of its own, so showing an effect
// never shifts the engine's random sequence that a seeded run of the game depends on.
float scatter(float lo, float hi) {
    static std::minstd_rand generator(20261226u);
    return std::uniform_real_distribution<float>(lo, hi)(generator);
}
}  // namespace

void ShopSparkles::Play() {
    sparks.clear();
    for (int i = 0; i < count; ++i) {
        Spark s;
        s.angle = (float(i) + scatter(0.0f, 0.8f)) / float(std::max(1, count)) * 6.2831853f;
        s.speed = scatter(0.55f, 1.0f);
        s.size = scatter(0.6f, 1.25f);
        s.spin = scatter(-2.0f, 2.0f);
        s.second = (i % 3) == 0;
        sparks.push_back(s);
    }
    age = 0.0f;
    ++plays;
}

void ShopSparkles::OnUpdate() {
    if (age >= 0.0f) age += eng::Time::deltaTime;
    if (age > duration) age = -1.0f;
}

void ShopSparkles::Paint(eng::UIMesh& mesh, const eng::UIPaintContext& context) {
    if (!Playing() || duration <= 0.0f) return;
    const float t = std::clamp(age / duration, 0.0f, 1.0f);
    // Out fast, then easing to a stop; fading over the last two thirds.
    const float travel = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    const float fade = t < 0.33f ? 1.0f : 1.0f - (t - 0.33f) / 0.67f;
    const eng::UIRect& r = context.frame.local;
    const glm::vec2 c = r.Center();
    const glm::vec2 half = r.Size() * 0.5f * reach;
    const glm::vec2 ps = context.frame.PixelScale();
    for (const Spark& s : sparks) {
        const glm::vec2 dir{std::cos(s.angle + s.spin * t * 0.3f), std::sin(s.angle + s.spin * t * 0.3f)};
        const glm::vec2 at = c + dir * half * (0.15f + 0.85f * travel * s.speed);
        const float size = sparkSize * s.size * (1.0f - 0.5f * t);
        const glm::vec2 h{size * 0.5f};
        const glm::vec2 corners[4] = {at - h, {at.x + h.x, at.y - h.y}, at + h, {at.x - h.x, at.y + h.y}};
        glm::vec2 p[4], uv[4];
        eng::UIMesh::ShapeCorners shape;
        const glm::vec2 halfPx = h * ps;
        shape.shape = glm::vec4(halfPx, std::min(halfPx.x, halfPx.y), 0.0f);
        for (int i = 0; i < 4; ++i) {
            p[i] = context.frame.ToScreen(corners[i]);
            uv[i] = glm::vec2(0.0f);
            shape.local[i] = glm::vec4((corners[i] - at) * ps, 1.0f, 0.0f);
        }
        const eng::Color& col = s.second ? secondColor : color;
        mesh.AddQuad(p, uv, eng::UIMesh::Premultiply(col, context.alpha * fade), eng::UIDrawMode::Rounded, nullptr,
                     &shape);
    }
}
