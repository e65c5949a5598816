#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace eng {

class Font;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// A text label: UTF-8 text laid out inside the rect of its RectNode.
class Text : public Graphic {
    SH_COMPONENT(Text)
public:
    Text() { raycastTarget = false; }  // labels let touches through to what lies under them

    std::string text;
    std::string font;  // asset name or absolute path of a face; empty: the default face
    float fontSize = 40.0f;  // reference pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // break lines at the rect's width
    float lineSpacing = 1.0f;
    // Shrinks the size (down to minFontSize) until the text fits the rect.
    bool bestFit = false;
    float minFontSize = 10.0f;

    static void Reflect(Fields<Text>& f) {
        f.Base<Graphic>()
            .Field("text", &Text::text)
            .Field("font", &Text::font)
            .Field("fontSize", &Text::fontSize)
            .Field("alignment", &Text::alignment)
            .Field("wrap", &Text::wrap)
            .Field("lineSpacing", &Text::lineSpacing)
            .Field("bestFit", &Text::bestFit)
            .Field("minFontSize", &Text::minFontSize);
    }

    void SetText(const std::string& t) { text = t; }
    Font* ResolvedFont() const;

    // The layout for a rect of the given size at a pixel density (screen pixels per unit);
    // kept until any input changes. With bestFit its fontSize is the size chosen.
    const TextLayout& LayoutFor(glm::vec2 rectSize, float pixelScale);
    // The layout in the text's current rect on its canvas.
    const TextLayout& CurrentLayout();
    // Size the text would take unwrapped, in reference pixels.
    float PreferredWidth();
    float PreferredHeight();

    void Paint(UIMesh& mesh, const UIPaintContext& context) override;

private:
    struct CacheKey {
        std::string text;
        Font* font = nullptr;
        float fontSize = 0.0f, lineSpacing = 0.0f, minFontSize = 0.0f, pixelScale = 0.0f;
        glm::vec2 rectSize{0.0f};
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false, bestFit = false;
    };
    TextLayout layoutAt(float size, glm::vec2 rectSize, float pixelScale, Font* f) const;
    void paintGlyphs(UIMesh& mesh, const UIPaintContext& context, const TextLayout& layout, glm::vec2 origin,
                     glm::vec4 color, int strokePx) const;

    CacheKey cacheKey;
    TextLayout cached;
    bool hasCache = false;
};

}  // namespace eng

SH_ENUM(eng::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
        "LowerLeft", "LowerCenter", "LowerRight");
