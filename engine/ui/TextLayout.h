#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace eng {

class Font;

enum class TextAlign { Left, Center, Right };

struct TextLayoutOptions {
    Font* font = nullptr;  // nullptr: the default face
    float lineSpacing = 1.0f;  // multiple of the face's line height
    TextAlign align = TextAlign::Left;
    // Width the lines are aligned within; below 0 the widest line's width.
    float alignWidth = -1.0f;
    // Screen pixels per layout unit. Glyphs are sized and placed in whole screen pixels, so the
    // same label lays out a hair differently on screens of different density.
    float pixelScale = 1.0f;
};

// One glyph placed on its line: pen is the point on the baseline where it starts, in layout
// units from the block's top-left corner (y up, so baselines are negative).
struct PlacedGlyph {
    char32_t codepoint = 0;
    uint32_t glyph = 0;
    int index = 0;  // position in the text's code points
    glm::vec2 pen{0.0f};
    float advance = 0.0f;
};

struct TextLine {
    int begin = 0;  // code point range shown on the line (breaks and hanging spaces excluded)
    int end = 0;
    int firstGlyph = 0;
    int glyphCount = 0;
    float x = 0.0f;  // alignment offset of the line
    float baseline = 0.0f;
    float width = 0.0f;
};

// The laid-out text block. Breaking rules: Chinese characters may break between any two; Latin
// words and digit runs break only at spaces (a long one that cannot fit is cut as a last
// resort); closing punctuation never starts a line and opening punctuation never ends one
// while there is another place to break; "\n" always breaks.
struct TextLayout {
    std::u32string text;
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0.0f;   // widest line
    float height = 0.0f;  // top of the first line to the bottom of the last
    float fontSize = 0.0f;
    int pixelSize = 0;     // the size glyphs are rasterised at
    float pixelScale = 1.0f;
    float ascender = 0.0f;
    float lineHeight = 0.0f;

    // The text of one line, as UTF-8.
    std::string LineText(size_t line) const;
};

// Lays out UTF-8 text at a font size (layout units), wrapping within maxWidth (0 or less: only
// "\n" breaks). Needs no GL; the font's metrics are read on the CPU.
TextLayout Layout(const std::string& utf8, float fontSize, float maxWidth, const TextLayoutOptions& options = {});

}  // namespace eng
