#pragma once
#include "engine/scene/Reflect.h"
#include "engine/ui/Graphic.h"

namespace eng {

struct ModelView;

// A live picture of 3D models in the UI: the mesh renderers under `model` (this object when
// none) are drawn by the renderer into a tile of an offscreen atlas, and this graphic shows that
// tile as a square centred in its rect. The tile is drawn again only when the models change
// (instantiated, recoloured, upgraded) or while they turn or animate, and every model image of a
// page shares one atlas texture, so a whole grid of them is one UI draw. The renderer draws a few
// new tiles a frame; until its tile is drawn the image shows nothing (its card is the
// placeholder), and a tile that was waited for fades in.
class ModelImage : public Graphic {
    SH_COMPONENT(ModelImage)
public:
    ModelImage() { raycastTarget = false; }
    ~ModelImage() override;

    Object* model = nullptr;  // root of what is drawn; none: this object's subtree
    float yaw = 0.0f;         // degrees about the model's up
    float pitch = 10.0f;      // degrees, the top towards the viewer
    float spin = 0.0f;        // degrees per second of turning about up (a turning preview)
    float padding = 0.08f;    // share of the tile left free on each side
    int tileSize = 256;       // atlas pixels of the tile
    bool live = false;        // drawn every frame (an animated preview)

    static void Reflect(Fields<ModelImage>& f) {
        f.Base<Graphic>()
            .Field("model", &ModelImage::model)
            .Field("yaw", &ModelImage::yaw)
            .Field("pitch", &ModelImage::pitch)
            .Field("spin", &ModelImage::spin)
            .Field("padding", &ModelImage::padding)
            .Field("tileSize", &ModelImage::tileSize)
            .Field("live", &ModelImage::live);
    }

    void OnCreate() override;
    // Registers the tile now for an image created hidden (the card of a closed shop, whose
    // creation step waits for its first showing), so the renderer can draw its models ahead in
    // idle frames. The creation step does it otherwise.
    void Prepare();
    void OnUpdate() override;
    void OnDestroy() override;
    void Paint(UIMesh& mesh, const UIPaintContext& context) override;

    // The atlas tile, for tests and tools (null before creation).
    const ModelView* View() const { return view; }

    // How long a tile that was waited for takes to fade in.
    static constexpr float RevealSeconds = 0.12f;

private:
    void sync();
    ModelView* view = nullptr;
    float revealed = 1.0f;  // share of the fade-in done; 1 for a tile drawn before it was first shown
};

}  // namespace eng
