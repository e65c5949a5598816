/*
 * Numbers each bitmap from one shared counter and builds the kind that holds only a GPU texture
 * name.
 */
#include "engine/ui/UIBitmap.h"

namespace eng {

namespace {
uint64_t nextId = 1;
}

UIBitmap::UIBitmap(int w, int h, int c)
    : width(w), height(h), channels(c), id(nextId++) {}

UIBitmap UIBitmap::External(int w, int h, unsigned textureName) {
    UIBitmap b(0, 0, 4);
    b.width = w;
    b.height = h;
    b.external = textureName;
    return b;
}

}  // namespace eng
