#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Bounds.h"

namespace eng {

// The depth map of the directional light, and how its orthographic view is fitted to the scene.
class ShadowMap {
public:
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Binds the depth target and clears it; the caller draws the casters.
    void BeginPass();
    unsigned DepthTexture() const { return depthTexture; }
    int Size() const { return size; }

    // The light's view-projection: its sides tightly around `focus` (what must receive shadows),
    // its depth range wide enough for every caster in `casters`, and its origin snapped to whole
    // texels so that shadow edges do not crawl as the focus box changes.
    static glm::mat4 Fit(const glm::vec3& lightDirection, const Bounds& focus, const Bounds& casters, int mapSize);
    // World size of one texel of a fitted map (for the receivers' normal offset).
    static float TexelWorldSize(const glm::mat4& lightViewProjection, int mapSize);

private:
    int size = 0;
    unsigned framebuffer = 0;
    unsigned depthTexture = 0;
};

}  // namespace eng
