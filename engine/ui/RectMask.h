#pragma once
#include "engine/scene/Reflect.h"

namespace eng {

// Clips what the children of its object draw to the object's rect, and lets touches reach those
// children only inside it (a scrolling grid whose other pages must not show or catch taps).
// Clipping is exact for axis-aligned quads; a rotated quad is kept whole or dropped whole.
class RectMask : public Component {
    SH_COMPONENT(RectMask)
public:
    static void Reflect(Fields<RectMask>&) {}
};

}  // namespace eng
