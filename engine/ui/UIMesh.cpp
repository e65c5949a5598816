#include "engine/ui/UIMesh.h"

#include <algorithm>
#include <glm/common.hpp>

namespace eng {

void UIMesh::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    occluders.clear();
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
UIRect intersection(const UIRect& a, const UIRect& b) { return UIRect{glm::max(a.min, b.min), glm::min(a.max, b.max)}; }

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

// The rects of an axis-aligned quad (already cut to the clip) that its colour fills fully opaque.
// A rounded shape is opaque where its distance field is a pixel and a half inside the edge
// (softness widens the fade), which leaves a cross of two rects: the full width between the
// corner arcs, and the full height between them.
void addOccluders(const UIVertex q[4], UIDrawMode mode, const glm::vec4& color, size_t quad,
                  std::vector<UIOccluder>& out) {
    if (color.a < UIMesh::kOpaque || !axisAligned(q)) return;
    const UIRect bounds{q[0].position, q[2].position};
    if (mode == UIDrawMode::Solid) {
        out.push_back(UIOccluder{bounds, quad});
        return;
    }
    if (mode != UIDrawMode::Rounded || q[0].shape.w > 0.0f) return;  // a ring hides only its band
    // The shape's centre: every corner sits at its offset from it (`local`, screen pixels).
    const glm::vec2 centre = q[0].position - glm::vec2(q[0].local);
    const glm::vec2 half(q[0].shape.x, q[0].shape.y);
    const float radius = q[0].shape.z;
    const float inset = 1.5f + 0.5f * std::max(0.0f, q[0].local.z);
    const float corner = std::max(radius, inset);
    const glm::vec2 across(half.x - inset, half.y - corner);
    const glm::vec2 down(half.x - corner, half.y - inset);
    for (glm::vec2 h : {across, down}) {
        if (h.x <= 0.0f || h.y <= 0.0f) continue;
        const UIRect r = intersection(UIRect{centre - h, centre + h}, bounds);
        if (r.Width() > 0.0f && r.Height() > 0.0f) out.push_back(UIOccluder{r, quad});
    }
}
}  // namespace

bool UIMesh::Covers(const UIRect& screen, size_t* from) const {
    for (size_t i = occluders.size(); i-- > 0;) {
        const UIRect& r = occluders[i].rect;
        if (r.min.x <= screen.min.x && r.min.y <= screen.min.y && r.max.x >= screen.max.x && r.max.y >= screen.max.y) {
            if (from) *from = occluders[i].quad;
            return true;
        }
    }
    return false;
}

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

    addOccluders(quad, mode, color, QuadCount(), occluders);

    auto base = uint32_t(vertices.size());
    for (const UIVertex& v : quad) vertices.push_back(v);
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
    batch.indexCount += 6;
}

}  // namespace eng
