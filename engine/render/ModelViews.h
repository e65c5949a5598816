#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace eng {

class Object;

// One model drawn into a square tile of an offscreen atlas page, for the UI to show as a picture
// (shop cards, large previews). The renderer draws it again only when what it shows has changed
// (meshes, materials, poses under the root, the view angles) or every frame when `live`.
struct ModelView {
    Object* root = nullptr;  // every mesh renderer in its subtree is drawn, and left out of the 3D scene
    float yaw = 0.0f;        // degrees about the model's up axis
    float pitch = 0.0f;      // degrees, tilting the model's top towards the viewer
    float padding = 0.08f;   // share of the tile left free on each side
    bool fitSphere = false;  // size by the bounding sphere, so a turning model keeps its size
    bool live = false;       // drawn every frame (animated models); otherwise a skinned model is drawn in
                             // the pose it has when the tile is drawn

    // Placed by the registry.
    int tileSize = 256;  // pixels
    int page = -1;
    glm::ivec2 cell{0};  // in tiles, origin bottom-left

    // Kept by the renderer.
    uint64_t drawnKey = 0;
    bool drawn = false;
    int age = 0;  // frames the renderer has seen this view in

    // The tile in the page's texture coordinates (GL convention, origin bottom-left): u0, v0, u1, v1.
    glm::vec4 Uv() const;
};

// The class-wide list of model views and the tiles of the atlas pages they draw into. Pages are
// made on demand; every page holds tiles of one size. Knows no GL: the renderer makes a texture
// per page and records its name here, which the UI then samples.
class ModelViews {
public:
    // Tiles of up to 256 px share pages of this size; larger tiles get pages two tiles across.
    static constexpr int SmallPageSize = 2048;

    static ModelView* Add(Object* root, int tileSize = 256);
    static void Remove(ModelView* view);
    static const std::vector<ModelView*>& All() { return views; }

    struct Page {
        int size = 0;
        int tileSize = 0;
        std::vector<bool> used;  // tiles, row by row from the bottom
        unsigned texture = 0;    // the renderer's texture name (0 until it has drawn into the page)
        bool mipmapped = false;  // small tiles are drawn below their size and want mipmaps
    };
    static std::vector<Page>& Pages() { return pages; }
    static unsigned PageTexture(int page);
    static int PageSize(int page);

    // Forgets every view and page (tests; the renderer keeps owning its textures).
    static void Reset();

private:
    static inline std::vector<ModelView*> views;
    static inline std::vector<Page> pages;
};

}  // namespace eng
