/*
 * Shows one tile of an offscreen atlas as a square in the UI. Prepare, called ahead or by
 * OnCreate, registers a view with ModelViews, and sync copies the settings into it on each update
 * and paint. The view's page and drawn flag tell Paint whether there is a picture to emit as one
 * quad. Paint resets the fade while there is none, and OnUpdate advances it afterwards.
 */
#include "engine/ui/ModelImage.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/ModelViews.h"
#include "engine/scene/Object.h"
#include "engine/ui/UIBitmap.h"

namespace eng {

namespace {
// One UI picture per atlas page, pointing at the page's GPU texture.
UIBitmap* pageBitmap(int page) {
    // Held by pointer, so growing the list for a new page does not move bitmaps whose addresses
    // went to a mesh.
    static std::vector<std::unique_ptr<UIBitmap>> bitmaps;
    const unsigned name = ModelViews::PageTexture(page);
    if (page < 0 || !name) return nullptr;
    if (bitmaps.size() <= size_t(page)) bitmaps.resize(size_t(page) + 1);
    auto& b = bitmaps[size_t(page)];
    const int size = ModelViews::PageSize(page);
    if (!b || b->ExternalTexture() != name || b->Width() != size)
        b = std::make_unique<UIBitmap>(UIBitmap::External(size, size, name));
    return b.get();
}
}  // namespace

void ModelImage::OnCreate() { Prepare(); }

void ModelImage::Prepare() {
    // With a view already there this only syncs, so Prepare followed by OnCreate registers one
    // tile.
    if (!view) view = ModelViews::Add(model ? model : &object(), tileSize);
    sync();
}

void ModelImage::OnDestroy() {
    ModelViews::Remove(view);
    // Cleared so the destructor does not hand the same view to Remove again.
    view = nullptr;
}

// A prepared image destroyed before it ever showed gets no destruction step.
ModelImage::~ModelImage() { ModelViews::Remove(view); }

void ModelImage::sync() {
    if (!view) return;
    view->root = model ? model : &object();
    view->yaw = yaw;
    view->pitch = pitch;
    view->padding = padding;
    view->fitSphere = spin != 0.0f;
    view->live = live;
}

void ModelImage::OnUpdate() {
    // The wrap keeps the sign: 350 plus a 20 degree step gives 10, while a negative spin stays
    // between -360 and 0.
    if (spin != 0.0f) yaw = std::fmod(yaw + spin * Time::deltaTime, 360.0f);
    if (view && view->drawn && revealed < 1.0f) revealed = std::min(1.0f, revealed + Time::unscaledDeltaTime / RevealSeconds);
    sync();
}

void ModelImage::Paint(UIMesh& mesh, const UIPaintContext& context) {
    if (!view) return;
    sync();
    UIBitmap* bitmap = pageBitmap(view->page);
    if (!bitmap || !view->drawn) {
        // Shown before its tile is drawn: it fades in once the tile is there.
        revealed = 0.0f;
        return;
    }
    if (revealed <= 0.0f) return;
    // A square centred in the rect.
    const UIRect& r = context.frame.local;
    const float side = std::min(r.Width(), r.Height());
    if (side <= 0.0f) return;
    const glm::vec2 c = r.Center();
    const glm::vec2 lo = c - glm::vec2(side * 0.5f), hi = c + glm::vec2(side * 0.5f);
    glm::vec2 p[4] = {context.frame.ToScreen(lo), context.frame.ToScreen({hi.x, lo.y}), context.frame.ToScreen(hi),
                      context.frame.ToScreen({lo.x, hi.y})};
    const glm::vec4 t = view->Uv();
    glm::vec2 uv[4] = {{t.x, t.y}, {t.z, t.y}, {t.z, t.w}, {t.x, t.w}};
    mesh.AddQuad(p, uv, UIMesh::Premultiply(DrawnColor(), context.alpha * revealed), UIDrawMode::Textured, bitmap);
}

}  // namespace eng
