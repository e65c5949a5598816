#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace eng {

// Draws a mesh with a material at its object's pose. Switch it off with SetEnabled(false).
//
// `material` is normally a shared asset: changing it changes every renderer that uses it.
// MaterialInstance() gives this renderer its own copy (made once, on first call) and points
// `material` at it, so that a hit flash or a fade shows on this object only.
class MeshRenderer : public Component {
    SH_COMPONENT(MeshRenderer)
public:
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    bool castShadows = true;
    bool receiveShadows = true;
    bool outline = false;
    Color outlineColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Outline thickness in pixels of a 1080x1920 screen; scaled to the real screen height so
    // that it looks the same at any resolution.
    float outlineWidth = 6.0f;

    static void Reflect(Fields<MeshRenderer>& f) {
        f.Field("mesh", &MeshRenderer::mesh)
            .Field("material", &MeshRenderer::material)
            .Field("castShadows", &MeshRenderer::castShadows)
            .Field("receiveShadows", &MeshRenderer::receiveShadows)
            .Field("outline", &MeshRenderer::outline)
            .Field("outlineColor", &MeshRenderer::outlineColor)
            .Field("outlineWidth", &MeshRenderer::outlineWidth);
    }

    // This renderer's own copy of its material (copied from the current `material` the first
    // time, or again after `material` was pointed elsewhere).
    Material* MaterialInstance();
    // Whether `material` is this renderer's own copy.
    bool HasMaterialInstance() const { return instance && material == instance.get(); }
    // The shared material the copy was made from (or `material` when there is no copy).
    Material* SharedMaterial() const { return HasMaterialInstance() ? instanceSource : material; }
    // Drops the copy and uses a shared material again.
    void SetSharedMaterial(Material* m);

    // The mesh's bounds moved to the object's pose.
    Bounds WorldBounds() const;
    // Unique over the run (unlike an address, which a new renderer may reuse), for caches.
    uint64_t Serial() const { return serial; }

private:
    static inline uint64_t nextSerial = 1;
    uint64_t serial = nextSerial++;
    std::unique_ptr<Material> instance;
    Material* instanceSource = nullptr;
};

}  // namespace eng
