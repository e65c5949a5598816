#include "engine/ui/FontAtlas.h"

#include <cstring>

namespace eng {

bool FontAtlas::allocateIn(PageState& page, int w, int h, Slot& out) {
    // Best shelf: the lowest one the glyph fits into, but not one so tall that most of it would
    // be wasted (big title glyphs would otherwise spread over shelves made for small text).
    Shelf* best = nullptr;
    for (Shelf& s : page.shelves) {
        if (s.height < h || s.height > h + h / 3 + 2 || s.x + w > pageSize) continue;
        if (!best || s.height < best->height) best = &s;
    }
    if (!best) {
        if (page.nextY + h > pageSize) return false;
        page.shelves.push_back(Shelf{page.nextY, h, 0});
        page.nextY += h;
        best = &page.shelves.back();
    }
    out.x = best->x;
    out.y = best->y;
    best->x += w;
    return true;
}

FontAtlas::Slot FontAtlas::Allocate(int w, int h) {
    Slot slot;
    int pw = w + 2 * padding, ph = h + 2 * padding;
    if (pw > pageSize || ph > pageSize) return slot;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (allocateIn(pages[i], pw, ph, slot)) {
            slot.page = int(i);
            slot.x += padding;
            slot.y += padding;
            return slot;
        }
    }
    PageState fresh;
    fresh.bitmap = std::make_unique<UIBitmap>(pageSize, pageSize, 1);
    pages.push_back(std::move(fresh));
    allocateIn(pages.back(), pw, ph, slot);
    slot.page = int(pages.size()) - 1;
    slot.x += padding;
    slot.y += padding;
    return slot;
}

void FontAtlas::Write(const Slot& slot, int w, int h, const unsigned char* topDown, int pitch) {
    if (slot.page < 0 || w <= 0 || h <= 0) return;
    UIBitmap& page = *pages[size_t(slot.page)].bitmap;
    for (int r = 0; r < h; ++r) {
        uint8_t* dst = page.Row(slot.y + h - 1 - r) + slot.x;
        std::memcpy(dst, topDown + ptrdiff_t(r) * pitch, size_t(w));
    }
    page.Touch();
}

}  // namespace eng
