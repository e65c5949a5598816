#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

#include "engine/scene/Reflect.h"
#include "engine/ui/UIBitmap.h"
#include "engine/ui/UIRect.h"

namespace eng {

// How the UI shader colours a quad.
enum class UIDrawMode : int {
    Textured = 0,         // texture x colour (sprites)
    Glyph = 1,            // atlas coverage x colour (text)
    Rounded = 2,          // rounded rectangle by distance field, colour only
    RoundedTextured = 3,  // rounded rectangle mask over a texture
    Solid = 4,            // colour only
    Silhouette = 5,       // texture alpha x colour (shadows and outlines of sprites)
};

struct UIVertex {
    glm::vec2 position{0.0f};  // screen pixels
    glm::vec2 uv{0.0f};
    glm::vec4 color{0.0f};  // premultiplied
    // Rounded shapes: position relative to the shape's centre in screen pixels (xy), edge
    // softness in pixels (z).
    glm::vec4 local{0.0f};
    // Rounded shapes: half size (xy) and corner radius (z) in screen pixels, ring width (w, 0: filled).
    glm::vec4 shape{0.0f};
    float mode = 0.0f;
};

// A screen rect that a quad covers with fully opaque colour: nothing drawn before that quad
// shows through it.
struct UIOccluder {
    UIRect rect;      // screen pixels
    size_t quad = 0;  // the quad that covers it, in drawing order
};

// A run of triangles that draws with one texture bound.
struct UIBatch {
    const UIBitmap* texture = nullptr;  // nullptr: the run samples no texture
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// The UI's geometry for one frame, in drawing order. Quads that sample no texture join
// whatever run is open, so panels and text interleave without breaking batches.
class UIMesh {
public:
    // Rounded-shape parameters for the four corners of a quad.
    struct ShapeCorners {
        glm::vec4 local[4];
        glm::vec4 shape{0.0f};
    };

    void Clear();
    // Quads added from now on are cut to this screen rect (nested masks intersect); an empty
    // optional draws everything.
    void SetClip(const std::optional<UIRect>& rect) { clip = rect; }
    const std::optional<UIRect>& Clip() const { return clip; }
    // Corners counter-clockwise from bottom-left, in screen pixels. Fully transparent quads are dropped.
    void AddQuad(const glm::vec2 position[4], const glm::vec2 uv[4], glm::vec4 premultipliedColor, UIDrawMode mode,
                 const UIBitmap* texture, const ShapeCorners* shape = nullptr);

    const std::vector<UIVertex>& Vertices() const { return vertices; }
    const std::vector<uint32_t>& Indices() const { return indices; }
    const std::vector<UIBatch>& Batches() const { return batches; }
    size_t QuadCount() const { return vertices.size() / 4; }
    // Where quads of one colour hide what is under them (solid and filled rounded quads; a
    // textured quad is left out, its texels may let things through).
    const std::vector<UIOccluder>& Occluders() const { return occluders; }
    // Whether one quad covers all of `screen` opaque; its index, the first quad that shows, in
    // `from` (everything drawn before it, the 3D scene included, is hidden under it).
    bool Covers(const UIRect& screen, size_t* from = nullptr) const;
    // A colour this opaque lets less than the smallest step of an 8-bit channel through: what
    // is under it moves no pixel by more than that one step (the fade from black as the game
    // opens is this opaque in a first frame that comes up to 4 ms after the fade began).
    static constexpr float kOpaque = 1.0f - 1.0f / 255.0f;

    static bool Samples(UIDrawMode mode) { return mode != UIDrawMode::Rounded && mode != UIDrawMode::Solid; }
    // A colour with an extra opacity factor, premultiplied for the UI's blending.
    static glm::vec4 Premultiply(const Color& c, float alpha) {
        float a = c.a * alpha;
        return {c.r * a, c.g * a, c.b * a, a};
    }

private:
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIBatch> batches;
    std::vector<UIOccluder> occluders;
    std::optional<UIRect> clip;
};

}  // namespace eng
