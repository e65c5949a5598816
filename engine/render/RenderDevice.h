#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/BatchBuilder.h"
#include "engine/render/Bounds.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Reflect.h"

namespace eng {

class Camera;
class Light;
class Material;
class MeshRenderer;
class ParticleSystem;
class Scene;
class Shader;
class ShadowMap;
class Texture;

// The OpenGL ES 3 side of the Renderer: owns the programs, the shadow map and the per-frame
// streams, and runs the passes of one frame. Only made when a GL context exists.
class RenderDevice {
public:
    explicit RenderDevice(const RendererConfig& config);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // The models shown in the UI, into their atlas tiles (before the overlays are laid out,
    // which show the tiles drawn).
    void RenderModelViews(RenderStats& stats);
    // The 3D pass into the default framebuffer. `hidden`: the overlays will cover the whole frame
    // opaque, so it is only cleared (no shadow map, no scene: they could not change a pixel).
    // Under the `opaque` rects (covered by the overlays too) nothing of the scene is shaded.
    void Render(Scene& scene, int width, int height, RenderStats& stats, bool hidden = false,
                const std::vector<FrameRect>& opaque = {});
    // Leaves the GL state plain for the overlays (no depth test, no culling, full viewport).
    void PrepareOverlays(int width, int height);
    Picture ReadPixels(int width, int height) const;

private:
    enum class Surface { Lit, Room, Unlit };

    // A mesh renderer drawn on its own: large meshes and skinned meshes.
    struct Single {
        MeshRenderer* renderer = nullptr;
        glm::mat4 world{1.0f};
        float distance = 0.0f;
        float size = 0.0f;  // diagonal of the world bounds
        bool skinned = false;
        // Joint matrices to use instead of the renderer's own (models drawn in their root's frame).
        const std::vector<glm::mat4>* joints = nullptr;
    };
    // Small meshes sharing a shader and textures, merged into one draw.
    struct Group {
        Surface surface = Surface::Lit;
        Texture* maps[4] = {nullptr, nullptr, nullptr, nullptr};  // base, front, side, top
        float tiling = 0.0f;
        bool transparent = false;
        bool receiveShadows = true;
        // Outlined objects are merged among themselves: they mark the stencil for their rings.
        bool outline = false;
        std::vector<BatchItem> items;
        Bounds bounds;
        BatchRange range;
    };
    // The rings of merged outlined objects, whatever their materials: one draw of the outline
    // stream per colour and width.
    struct Rings {
        Color color;
        float width = 0.0f;
        bool transparent = false;
        std::vector<OutlineItem> items;
        BatchRange range;
    };
    struct FrameLight {
        glm::vec3 direction{0.3f, -1.0f, 0.4f};
        glm::vec3 color{0.0f};
        glm::vec3 ambientSky{0.8f};
        glm::vec3 ambientGround{0.6f};
        bool shadows = false;
        float shadowStrength = 0.0f;
        float shadowSoftness = 1.5f;
        glm::mat4 shadowMatrix{1.0f};
        float normalOffset = 0.0f;
    };

    void gather(Scene& scene);
    void buildBatches();
    void setUpLight(const Light* light, const Camera& camera);
    void shadowPass(RenderStats& stats);
    void opaquePass(RenderStats& stats);
    // The rings of the outlined singles and of the outlined batches that are (not) see-through.
    void outlinePass(const std::vector<Single>& singles, bool transparent, RenderStats& stats);
    void transparentPass(RenderStats& stats);
    void particlePass(Scene& scene, const Camera& camera, RenderStats& stats);
    // Models shown in the UI: drawn into their atlas tiles, and claimed so the 3D pass leaves them out.
    void modelViewPass(RenderStats& stats);
    void releaseModelViewPages();

    Shader& program(const std::string& vertex, const std::string& fragment, const std::vector<std::string>& defines);
    Shader& surfaceProgram(Surface surface, bool skinned);
    Shader& shadowProgram(bool skinned);
    Shader& outlineProgram(bool skinned);
    void useSurface(Shader& s);
    void bindMaps(Texture* const maps[4]);
    void drawSingle(const Single& s, RenderStats& stats);
    void drawGroup(const Group& g, RenderStats& stats);
    void setJoints(Shader& s, const Single& single);
    static Surface surfaceOf(const Material& m);
    static void mapsOf(const Material& m, Surface surface, Texture* out[4]);

    RendererConfig config;
    std::map<std::string, std::unique_ptr<Shader>> programs;
    std::unique_ptr<ShadowMap> shadowMap;
    std::unique_ptr<Texture> white;
    unsigned batchVao = 0;
    unsigned batchVbo = 0;
    unsigned batchIbo = 0;
    unsigned outlineVao = 0;
    unsigned outlineVbo = 0;
    unsigned outlineIbo = 0;
    unsigned particleVao = 0;
    unsigned particleVbo = 0;
    unsigned particleIbo = 0;

    // This frame's work.
    int width = 0;
    int height = 0;
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    FrameLight light;
    std::vector<Single> opaqueSingles;
    std::vector<Single> transparentSingles;
    std::vector<Group> groups;
    std::vector<Rings> rings;
    // What the batches were built from, so that a frame in which nothing merged has changed
    // (a settled room) reuses last frame's stream instead of rebuilding and uploading it.
    struct BatchKey {
        uint64_t renderer;
        const void* mesh;
        const void* material;
        unsigned pose;
        uint64_t meshRevision;
        uint64_t materialVersion;
        bool castShadows;
        bool receiveShadows;
        bool outline;
        Color outlineColor;
        float outlineWidth;
        bool operator==(const BatchKey&) const = default;
    };
    std::vector<BatchKey> batchKeys;
    std::vector<BatchKey> builtKeys;
    std::vector<BatchRange> builtRanges;
    std::vector<BatchRange> builtRingRanges;
    // Every batch's shadow casters in one range, for the shadow map's single draw of them.
    BatchRange casterRange;
    bool batchesBuilt = false;
    Bounds receiverBounds;
    Bounds casterBounds;
    BatchBuilder batches;
    Shader* current = nullptr;

    // Model views (RenderDeviceModelViews.cpp).
    struct AtlasPage {
        unsigned framebuffer = 0;
        unsigned color = 0;
        unsigned depth = 0;
        int size = 0;
    };
    std::vector<AtlasPage> atlasPages;
    std::unordered_set<const MeshRenderer*> claimed;
};

}  // namespace eng
