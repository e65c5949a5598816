/*
 * Hands out square tiles in atlas pages and owns the views that occupy them. Add finds or makes a
 * page of the right tile size and returns a raw pointer, which stays valid until Remove or Reset
 * destroys the view. A view refers to its page by index, so Remove frees the tile but leaves the
 * page in place.
 */
#include "engine/render/ModelViews.h"

#include <algorithm>
#include <memory>

namespace eng {

namespace {
// Never destroyed: a view may be removed by a component destroyed during the program's exit.
std::vector<std::unique_ptr<ModelView>>& owned() {
    static auto* list = new std::vector<std::unique_ptr<ModelView>>;
    return *list;
}
}  // namespace

glm::vec4 ModelView::Uv() const {
    const int size = ModelViews::PageSize(page);
    if (size <= 0) return glm::vec4(0.0f);
    const float s = float(tileSize) / float(size);
    // With 256 px tiles on a 2048 px page s is 0.125, so cell (1, 2) gives (0.125, 0.25, 0.25,
    // 0.375).
    return {float(cell.x) * s, float(cell.y) * s, float(cell.x + 1) * s, float(cell.y + 1) * s};
}

ModelView* ModelViews::Add(Object* root, int tileSize) {
    tileSize = std::clamp(tileSize, 32, 1024);
    auto view = std::make_unique<ModelView>();
    view->root = root;
    view->tileSize = tileSize;
    // First free tile of a page of this tile size; a new page when all are full.
    for (size_t p = 0; p < pages.size() && view->page < 0; ++p) {
        Page& page = pages[p];
        if (page.tileSize != tileSize) continue;
        auto it = std::find(page.used.begin(), page.used.end(), false);
        if (it == page.used.end()) continue;
        const int i = int(it - page.used.begin());
        const int across = page.size / tileSize;
        *it = true;
        // Tiles count along a row first: with 8 across, index 10 becomes cell (2, 1).
        view->page = int(p);
        view->cell = {i % across, i / across};
    }
    if (view->page < 0) {
        Page page;
        page.tileSize = tileSize;
        // A 256 px tile gets a page of 8 x 8 tiles, while a 512 px tile gets a 1024 px page
        // holding four.
        page.size = tileSize <= 256 ? SmallPageSize : 2 * tileSize;
        page.mipmapped = tileSize <= 256;
        const int across = page.size / tileSize;
        page.used.assign(size_t(across * across), false);
        page.used[0] = true;
        pages.push_back(std::move(page));
        view->page = int(pages.size()) - 1;
        view->cell = {0, 0};
    }
    ModelView* raw = view.get();
    views.push_back(raw);
    owned().push_back(std::move(view));
    return raw;
}

void ModelViews::Remove(ModelView* view) {
    if (!view) return;
    if (view->page >= 0 && view->page < int(pages.size())) {
        Page& page = pages[size_t(view->page)];
        const int across = page.size / page.tileSize;
        const size_t i = size_t(view->cell.y * across + view->cell.x);
        if (i < page.used.size()) page.used[i] = false;
    }
    // The raw pointer leaves the list before the view it points to is destroyed below.
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
    auto& list = owned();
    list.erase(std::remove_if(list.begin(), list.end(), [view](const auto& v) { return v.get() == view; }), list.end());
}

unsigned ModelViews::PageTexture(int page) {
    return page >= 0 && page < int(pages.size()) ? pages[size_t(page)].texture : 0;
}

int ModelViews::PageSize(int page) { return page >= 0 && page < int(pages.size()) ? pages[size_t(page)].size : 0; }

void ModelViews::Reset() {
    views.clear();
    owned().clear();
    pages.clear();
}

}  // namespace eng
