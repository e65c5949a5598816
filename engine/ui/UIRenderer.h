#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Renderer.h"
#include "engine/ui/UIMesh.h"

namespace eng {

class Scene;

// Draws the scene's UI over whatever is in the framebuffer, with OpenGL ES 3: one shader for
// coloured, textured, rounded and glyph quads with premultiplied alpha, one draw call per run
// of quads sharing a texture. The 3D renderer calls Draw after its own pass; GL objects are
// made on the first call, in the context current then.
class UIRenderer {
public:
    UIRenderer() = default;
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    // Lays out and draws every canvas on a width x height viewport (origin bottom-left): what
    // Prepare laid out for this size, else it lays the canvases out first.
    void Draw(Scene& scene, int width, int height);
    // Lays out every canvas for a width x height viewport without drawing (no GL call), before
    // the 3D pass: true when the layout covers the whole viewport with opaque colour (a fade
    // at full black, a full-screen panel), so nothing under it needs drawing. What it covers
    // is not drawn by Draw either.
    bool Prepare(Scene& scene, int width, int height);
    // The same, adding the larger rects it paints opaque (whole pixels inside them) to `opaque`.
    bool Prepare(Scene& scene, int width, int height, std::vector<FrameRect>& opaque);
    // Frees the GL objects now (the context must still be current).
    void Release();

    int LastDrawCalls() const { return drawCalls; }
    size_t LastQuadCount() const { return mesh.QuadCount(); }

private:
    struct Texture {
        unsigned name = 0;
        unsigned version = 0;
    };
    bool createObjects();
    unsigned textureFor(const UIBitmap& bitmap);
    void uploadMipChain(const UIBitmap& bitmap);
    // How many quads from the covering one on lay one flat colour over the whole viewport, and
    // the colour they leave there.
    size_t flatCover(int width, int height, glm::vec3& colour) const;

    UIMesh mesh;
    // The size Prepare laid the mesh out for (0 x 0: not prepared), and the quad that covers it all.
    int preparedWidth = 0, preparedHeight = 0;
    size_t firstShown = 0;
    bool covered = false;  // by the quad firstShown
    std::unordered_map<uint64_t, Texture> textures;
    unsigned program = 0, vao = 0, vbo = 0, ibo = 0, white = 0;
    int screenLocation = -1, textureLocation = -1;
    bool failed = false;
    int drawCalls = 0;
};

}  // namespace eng
