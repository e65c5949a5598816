#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Picture.h"

namespace eng {

class Scene;
class RenderDevice;

// What the last frame cost.
struct RenderStats {
    int drawCalls = 0;        // every glDraw* of the frame: shadow, scene, outlines, particles
    int triangles = 0;        // triangles submitted by those draws
    int shadowDrawCalls = 0;  // the part of drawCalls spent on the shadow map
    int batches = 0;          // merged draws of small meshes in the scene pass
    int renderers = 0;        // mesh renderers drawn (merged or not)
    int outlineDrawCalls = 0;  // the part of drawCalls spent on outline rings
    int particles = 0;
    int particleDrawCalls = 0;  // the part of drawCalls spent on particles: one per material
    int modelViewDrawCalls = 0;  // the part of drawCalls spent drawing models into UI atlas tiles
    int modelViewsDrawn = 0;     // tiles redrawn this frame
    int modelViewsWaiting = 0;   // tiles shown in the UI that wait for a later frame to be drawn
};

// A rect of the frame in pixels, origin bottom-left.
struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct RendererConfig {
    // Draws nothing and touches no GL at all (headless runs). Everything else keeps working:
    // cameras compute rays, renderers hold meshes and materials, particles simulate.
    bool null = false;
    int shadowMapSize = 2048;
    // Meshes up to this many vertices are merged into per-material batches every frame.
    int batchVertexLimit = 1024;
    // Models shown in the UI (shop cards, reward stands) are drawn into atlas tiles. A frame draws
    // tiles that show for the first time or changed only up to this many draw calls (a tile
    // that needs more is drawn alone in a frame); the rest wait for the next frames with their
    // cards empty, so a page of new cards spreads over a few frames instead of stalling one.
    // Live tiles (turning, animated) are drawn every frame whatever the budget.
    int modelViewDrawBudget = 8;
    // Tiles of hidden models (the cards of a closed shop) are drawn ahead in frames that draw
    // no other tile, this many draw calls a frame, from the `modelViewAheadDelay`th frame after
    // they appear on: the first open then finds its cards drawn.
    int modelViewAheadBudget = 4;
    int modelViewAheadDelay = 10;
};

// Draws the scene: every active MeshRenderer seen by the first active Camera, lit by the first
// active Light, with the light's shadow map, outlines and particles; then the overlays (the
// UI, the developer menu) in the order they were added.
//
// Screenshots: the frame loop calls Screenshot(path) right after Render() of the frame it
// wants and before the window's Present() (the back buffer is undefined after a swap):
//   renderer.Render(scene, w, h);
//   if (Time::frameCount == screenshotFrame) renderer.Screenshot(path);
//   window.Present();
class Renderer {
public:
    // Needs a current OpenGL ES 3.0 context unless config.null; throws AssetError when a
    // shader does not build.
    explicit Renderer(const RendererConfig& config = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool IsNull() const { return !device; }
    // Renders a frame into the current framebuffer of width x height pixels.
    void Render(Scene& scene, int width, int height);
    const RenderStats& Stats() const { return stats; }

    // Called after the 3D pass of every frame, in the order added, with the frame's size.
    using Overlay = std::function<void(int width, int height)>;
    void AddOverlay(Overlay overlay) { overlays.push_back({{}, std::move(overlay)}); }
    // An overlay laid out before the 3D pass: `prepare` runs first (after the models shown in
    // the UI are drawn into their tiles), adds the rects it will paint opaque to `opaque`, and
    // says whether it will cover the whole frame so; the frame's scene is then not drawn under
    // it, only cleared. Under the rects the scene is left unshaded (they are drawn over anyway).
    using OverlayLayout = std::function<bool(int width, int height, std::vector<FrameRect>& opaque)>;
    void AddOverlay(OverlayLayout prepare, Overlay overlay) {
        overlays.push_back({std::move(prepare), std::move(overlay)});
    }
    // Whether the last frame's scene was left undrawn under a covering overlay.
    bool SceneHidden() const { return sceneHidden; }

    // Waits until every draw call made so far has reached the framebuffer (glFinish). A software
    // rasteriser draws a frame's pixels only when something needs them, and an offscreen
    // surface's swap needs nothing: a frame "done" without this may not have a pixel yet.
    void Finish() const;

    // The last rendered frame, rows from the top; empty for the null renderer.
    Picture ReadPixels() const;
    // ReadPixels written as a PNG; false for the null renderer or when the file cannot be written.
    bool Screenshot(const std::string& path) const;

private:
    std::unique_ptr<RenderDevice> device;
    struct OverlayEntry {
        OverlayLayout prepare;
        Overlay draw;
    };
    std::vector<OverlayEntry> overlays;
    RenderStats stats;
    std::vector<FrameRect> opaqueRects;
    bool sceneHidden = false;
    int lastWidth = 0;
    int lastHeight = 0;
};

}  // namespace eng
