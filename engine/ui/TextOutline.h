#pragma once
#include "engine/scene/Reflect.h"

namespace eng {

// An outline around the Text (or Image) on the same object, effectDistance reference pixels
// wide, drawn beneath it in effectColor. Text gets a true stroked outline of each glyph rather
// than shifted copies, so thick outlines stay round.
class TextOutline : public Component {
    SH_COMPONENT(TextOutline)
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 1.0f};
    float effectDistance = 2.0f;

    static void Reflect(Fields<TextOutline>& f) {
        f.Field("effectColor", &TextOutline::effectColor).Field("effectDistance", &TextOutline::effectDistance);
    }
};

}  // namespace eng
