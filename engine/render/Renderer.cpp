/*
 * Forwards each frame to the device, then draws the overlays. Overlay layout runs between the
 * model tiles and the 3D pass, since its rects and hidden flag decide what that pass skips.
 * Without a device, a frame only resets its results and records its size.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderDevice.h"

namespace eng {

Renderer::Renderer(const RendererConfig& config) {
    if (config.null) return;
    GlContext::Begin();
    try {
        device = std::make_unique<RenderDevice>(config);
    } catch (...) {
        // A throwing constructor never reaches the destructor, so Begin is balanced here.
        GlContext::End();
        throw;
    }
}

Renderer::~Renderer() {
    if (!device) return;
    // Destroyed before End, while its GL objects can still be deleted.
    device.reset();
    GlContext::End();
}

void Renderer::Render(Scene& scene, int width, int height) {
    stats = RenderStats{};
    lastWidth = width;
    lastHeight = height;
    sceneHidden = false;
    if (!device) return;
    device->RenderModelViews(stats);
    opaqueRects.clear();
    // No early exit: later overlays are drawn too, so their prepare must still run.
    for (const OverlayEntry& o : overlays)
        if (o.prepare && o.prepare(width, height, opaqueRects)) sceneHidden = true;
    device->Render(scene, width, height, stats, sceneHidden, opaqueRects);
    if (overlays.empty()) return;
    device->PrepareOverlays(width, height);
    for (const OverlayEntry& o : overlays) o.draw(width, height);
}

void Renderer::Finish() const {
    if (device) glFinish();
}

Picture Renderer::ReadPixels() const {
    if (!device) return Picture{};
    return device->ReadPixels(lastWidth, lastHeight);
}

bool Renderer::Screenshot(const std::string& path) const {
    Picture img = ReadPixels();
    return !img.Empty() && img.SavePng(path);
}

}  // namespace eng
