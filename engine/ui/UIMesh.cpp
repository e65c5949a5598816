#include "engine/ui/UIMesh.h"

#include <algorithm>
#include <glm/common.hpp>

namespace eng {

void UIMesh::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    clip.reset();
}

namespace {
// Every attribute of a quad's vertex varies linearly across an axis-aligned quad, so a cut is a blend.
UIVertex blend(const UIVertex& a, const UIVertex& b, float t) {
    UIVertex v = a;
    v.position = a.position + (b.position - a.position) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.color = a.color + (b.color - a.color) * t;
    v.local = a.local + (b.local - a.local) * t;
    return v;
}

bool axisAligned(const UIVertex q[4]) {
    return q[0].position.y == q[1].position.y && q[1].position.x == q[2].position.x &&
           q[2].position.y == q[3].position.y && q[3].position.x == q[0].position.x &&
           q[0].position.x < q[1].position.x && q[0].position.y < q[3].position.y;
}

// Cuts an axis-aligned quad (counter-clockwise from bottom-left) to a rect; false when nothing is left.
bool clipQuad(UIVertex q[4], const UIRect& r) {
    glm::vec2 lo = q[0].position, hi = q[0].position;
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, q[i].position);
        hi = glm::max(hi, q[i].position);
    }
    if (hi.x <= r.min.x || lo.x >= r.max.x || hi.y <= r.min.y || lo.y >= r.max.y) return false;
    if (!axisAligned(q)) return true;
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    const float x0 = std::max(0.0f, (r.min.x - lo.x) / w), x1 = std::min(1.0f, (r.max.x - lo.x) / w);
    const float y0 = std::max(0.0f, (r.min.y - lo.y) / h), y1 = std::min(1.0f, (r.max.y - lo.y) / h);
    if (x0 <= 0.0f && x1 >= 1.0f && y0 <= 0.0f && y1 >= 1.0f) return true;
    // Bottom and top edges first, then across.
    UIVertex b0 = blend(q[0], q[1], x0), b1 = blend(q[0], q[1], x1);
    UIVertex t0 = blend(q[3], q[2], x0), t1 = blend(q[3], q[2], x1);
    q[0] = blend(b0, t0, y0);
    q[1] = blend(b1, t1, y0);
    q[2] = blend(b1, t1, y1);
    q[3] = blend(b0, t0, y1);
    return true;
}
}  // namespace

void UIMesh::AddQuad(const glm::vec2 position[4], const glm::vec2 uv[4], glm::vec4 color, UIDrawMode mode,
                     const UIBitmap* texture, const ShapeCorners* shape) {
    if (color.a <= 0.0f && color.r <= 0.0f && color.g <= 0.0f && color.b <= 0.0f) return;
    if (!Samples(mode)) texture = nullptr;
    else if (!texture) return;

    UIVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        UIVertex& v = quad[i];
        v.position = position[i];
        v.uv = uv[i];
        v.color = color;
        if (shape) {
            v.local = shape->local[i];
            v.shape = shape->shape;
        }
        v.mode = float(int(mode));
    }
    if (clip && !clipQuad(quad, *clip)) return;

    if (batches.empty() || (texture && batches.back().texture && batches.back().texture != texture))
        batches.push_back(UIBatch{texture, uint32_t(indices.size()), 0});
    UIBatch& batch = batches.back();
    if (texture) batch.texture = texture;

    auto base = uint32_t(vertices.size());
    for (const UIVertex& v : quad) vertices.push_back(v);
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
    batch.indexCount += 6;
}

}  // namespace eng
