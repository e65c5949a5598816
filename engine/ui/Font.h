#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/Asset.h"
#include "engine/ui/FontAtlas.h"

namespace eng {

// A TrueType face: glyph metrics, kerning and glyph bitmaps for the UI's text. Glyphs are
// rasterised (with light hinting) at the exact pixel size they are shown at, on first use, into
// this font's atlas. Sizes are whole pixels so that every glyph of a label lands on the pixel
// grid; all metrics here are in pixels at the given size.
//
// The game's face is the system's WenQuanYi Micro Hei (Chinese, Latin and digits in one file),
// which the setup script installs; it is read from there, not copied into the game's assets.
class Font : public Asset {
public:
    struct VerticalMetrics {
        int ascender = 0;    // baseline to the top of the tallest glyphs
        int descender = 0;   // baseline to the bottom, negative
        int lineHeight = 0;  // baseline to baseline
    };
    // One rasterised glyph in the atlas. left/top place the bitmap relative to the pen on the
    // baseline (top is the bitmap's top edge above the baseline).
    struct AtlasGlyph {
        int page = -1;  // -1: nothing to draw (a space, or no room)
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };

    // Where the default face is read from; the game may point it elsewhere before first use.
    static inline std::string defaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static inline int defaultFaceIndex = 0;
    // The default face, loaded on first use; nullptr (and one error line) if it cannot be read.
    static Font* Default();
    // Loads a face from a file (".ttc" collections by face index); throws AssetError.
    static std::unique_ptr<Font> Load(const std::string& path, int faceIndex = 0, int atlasPageSize = 1024);

    Font();
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // 0 when the face has no glyph for the character.
    uint32_t GlyphIndex(char32_t codepoint);
    // Horizontal advance, rounded to whole pixels as the hinter lays glyphs out.
    int Advance(uint32_t glyph, int pixelSize);
    // Pair adjustment between two glyphs (from the face's GPOS pair tables), whole pixels.
    int Kerning(uint32_t left, uint32_t right, int pixelSize);
    VerticalMetrics Vertical(int pixelSize);
    // The glyph's bitmap, rasterised now if needed. strokePixels > 0 gives the glyph grown by an
    // outline of that radius (for outlined text), drawn beneath the plain glyph.
    const AtlasGlyph& Glyph(uint32_t glyph, int pixelSize, int strokePixels = 0);

    FontAtlas& Atlas() { return *atlas; }
    int UnitsPerEm() const;

private:
    struct Face;
    void setSize(int pixelSize);

    std::unique_ptr<Face> face;
    std::unique_ptr<FontAtlas> atlas;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs;
    std::unordered_map<uint64_t, int> advances;
    std::unordered_map<char32_t, uint32_t> indices;
    int currentSize = 0;
};

}  // namespace eng
