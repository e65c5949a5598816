/*
 * Switches a renderer between a shared material and its own clone of it, and places the mesh's
 * bounds in the world.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/Object.h"

namespace eng {

Material* MeshRenderer::MaterialInstance() {
    if (HasMaterialInstance()) return material;
    if (!material) return nullptr;
    instanceSource = material;
    // The assignment also frees an older clone that `material` no longer pointed to.
    instance = material->Clone();
    material = instance.get();
    return material;
}

void MeshRenderer::SetSharedMaterial(Material* m) {
    material = m;
    instance.reset();
    instanceSource = nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh) return Bounds{};
    return mesh->bounds.Transformed(object().WorldMatrix());
}

}  // namespace eng
