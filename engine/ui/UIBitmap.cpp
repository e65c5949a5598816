#include "engine/ui/UIBitmap.h"

namespace eng {

namespace {
uint64_t nextId = 1;
}

UIBitmap::UIBitmap(int w, int h, int c)
    : width(w), height(h), channels(c), id(nextId++), pixels(size_t(w) * size_t(h) * size_t(c), 0) {}

}  // namespace eng
