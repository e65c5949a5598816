#pragma once
#include <memory>
#include <vector>

#include "engine/ui/UIBitmap.h"

namespace eng {

// Glyph bitmaps packed into square one-channel pages on demand. Glyphs go onto shelves (rows
// of similar height); when a page has no room left a new page is added, so the atlas never
// has to be rebuilt while a frame is being drawn.
class FontAtlas {
public:
    struct Slot {
        int page = -1;
        int x = 0;
        int y = 0;  // bottom row of the slot (rows grow upwards, like texture v)
    };

    explicit FontAtlas(int pageSize = 1024) : pageSize(pageSize) {}

    // Room for a w x h bitmap; the slot keeps a blank border so that filtering never bleeds
    // between neighbours. A bitmap larger than a page gets no slot (page -1).
    Slot Allocate(int w, int h);
    // Copies a top-down coverage bitmap (as rasterisers give it) into a slot, flipping it so
    // that its top row lands at the highest v.
    void Write(const Slot& slot, int w, int h, const unsigned char* topDown, int pitch);

    int PageSize() const { return pageSize; }
    int PageCount() const { return int(pages.size()); }
    UIBitmap& Page(int i) { return *pages[size_t(i)].bitmap; }

    static constexpr int padding = 1;

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct PageState {
        std::unique_ptr<UIBitmap> bitmap;
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    bool allocateIn(PageState& page, int w, int h, Slot& out);

    int pageSize = 1024;
    std::vector<PageState> pages;
};

}  // namespace eng
