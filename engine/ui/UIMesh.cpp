#include "engine/ui/UIMesh.h"

namespace eng {

void UIMesh::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    hooks.clear();
}

void UIMesh::AddHook(UIHook hook) {
    hooks.push_back(std::move(hook));
    batches.push_back(UIBatch{nullptr, uint32_t(indices.size()), 0, int(hooks.size()) - 1});
}

void UIMesh::AddQuad(const glm::vec2 position[4], const glm::vec2 uv[4], glm::vec4 color, UIDrawMode mode,
                     const UIBitmap* texture, const ShapeCorners* shape) {
    if (color.a <= 0.0f && color.r <= 0.0f && color.g <= 0.0f && color.b <= 0.0f) return;
    if (!Samples(mode)) texture = nullptr;
    else if (!texture) return;

    if (batches.empty() || batches.back().hook >= 0 ||
        (texture && batches.back().texture && batches.back().texture != texture))
        batches.push_back(UIBatch{texture, uint32_t(indices.size()), 0});
    UIBatch& batch = batches.back();
    if (texture) batch.texture = texture;

    auto base = uint32_t(vertices.size());
    for (int i = 0; i < 4; ++i) {
        UIVertex v;
        v.position = position[i];
        v.uv = uv[i];
        v.color = color;
        if (shape) {
            v.local = shape->local[i];
            v.shape = shape->shape;
        }
        v.mode = float(int(mode));
        vertices.push_back(v);
    }
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
    batch.indexCount += 6;
}

}  // namespace eng
