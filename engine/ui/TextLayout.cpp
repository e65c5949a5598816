#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace eng {

namespace {

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\u00A0'; }

// Scripts written without spaces, where a line may break between any two characters.
bool isIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) ||   // radicals
           (c >= 0x3001 && c <= 0x30FF) ||   // CJK punctuation, kana
           (c >= 0x3100 && c <= 0x31FF) ||   // bopomofo, kana extensions
           (c >= 0x3400 && c <= 0x4DBF) ||   // extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||   // unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||   // hangul
           (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||   // compatibility forms
           (c >= 0xFF01 && c <= 0xFF60) ||   // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

// Marks that belong to the character before them and must not begin a line.
bool isClosing(char32_t c) {
    static const std::u32string set =
        U"，。！？、；：）」』】》〉〕〗〙〛｝］”’…‥·・ー～％‰℃,.!?;:)]}%\u00BB\u203A";
    return set.find(c) != std::u32string::npos;
}

// Marks that belong to the character after them and must not end a line.
bool isOpening(char32_t c) {
    static const std::u32string set = U"（「『【《〈〔〖〘〚｛［“‘([{¥￥$€£\u00AB\u2039";
    return set.find(c) != std::u32string::npos;
}

// May a wrapped line end between a and b?
bool canBreakBetween(char32_t a, char32_t b) {
    if (isSpace(b)) return false;  // spaces hang at the end of the line they follow
    if (isClosing(b) || isOpening(a)) return false;
    if (isSpace(a)) return true;
    return isIdeographic(a) || isIdeographic(b);
}

}  // namespace

std::string TextLayout::LineText(size_t line) const {
    if (line >= lines.size()) return {};
    const TextLine& l = lines[line];
    return EncodeUtf8(std::u32string_view(text).substr(size_t(l.begin), size_t(l.end - l.begin)));
}

TextLayout Layout(const std::string& utf8, float fontSize, float maxWidth, const TextLayoutOptions& options) {
    TextLayout out;
    out.text = DecodeUtf8(utf8);
    out.fontSize = fontSize;
    out.pixelScale = options.pixelScale > 0.0f ? options.pixelScale : 1.0f;
    Font* font = options.font ? options.font : Font::Default();
    if (!font || fontSize <= 0.0f) return out;

    const float scale = out.pixelScale;
    const int px = std::max(1, int(std::lround(fontSize * scale)));
    out.pixelSize = px;
    const std::u32string& text = out.text;
    const int n = int(text.size());

    // Per character: glyph, advance and the kerning against the character before it, in pixels.
    std::vector<uint32_t> glyph(size_t(n), 0);
    std::vector<int> advance(size_t(n), 0);
    std::vector<int> kernBefore(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        if (text[size_t(i)] == U'\n' || text[size_t(i)] == U'\r') continue;
        glyph[size_t(i)] = font->GlyphIndex(text[size_t(i)]);
        advance[size_t(i)] = font->Advance(glyph[size_t(i)], px);
        if (i > 0 && glyph[size_t(i) - 1] != 0) kernBefore[size_t(i)] = font->Kerning(glyph[size_t(i) - 1], glyph[size_t(i)], px);
    }

    const bool wrap = maxWidth > 0.0f;
    // A hair of slack so a line that fits exactly is not broken by rounding.
    const float limit = maxWidth * scale + 0.01f;

    struct Range {
        int begin, end;
    };
    std::vector<Range> ranges;
    int lineStart = 0;
    int i = 0;
    int pen = 0;
    int lastBreak = -1;
    while (i < n) {
        char32_t c = text[size_t(i)];
        if (c == U'\n') {
            ranges.push_back({lineStart, i});
            lineStart = i + 1;
            i = lineStart;
            pen = 0;
            lastBreak = -1;
            continue;
        }
        if (c == U'\r') {
            ++i;
            continue;
        }
        if (i > lineStart && canBreakBetween(text[size_t(i) - 1], c)) lastBreak = i;
        int w = advance[size_t(i)] + (i > lineStart ? kernBefore[size_t(i)] : 0);
        if (wrap && i > lineStart && !isSpace(c) && float(pen + w) > limit) {
            int breakAt = lastBreak > lineStart ? lastBreak : i;
            if (breakAt == i && isClosing(c)) {
                // No allowed break on this line: carry the last character down with the
                // punctuation rather than start a line with it; a lone character keeps it hanging.
                breakAt = i - 1 > lineStart ? i - 1 : -1;
            }
            if (breakAt > lineStart) {
                ranges.push_back({lineStart, breakAt});
                lineStart = breakAt;
                while (lineStart < n && isSpace(text[size_t(lineStart)])) ++lineStart;
                i = lineStart;
                pen = 0;
                lastBreak = -1;
                continue;
            }
        }
        pen += w;
        ++i;
    }
    if (lineStart < n || (n > 0 && text.back() == U'\n')) ranges.push_back({lineStart, n});

    Font::VerticalMetrics v = font->Vertical(px);
    int lineStep = std::max(1, int(std::lround(float(v.lineHeight) * options.lineSpacing)));
    out.ascender = float(v.ascender) / scale;
    out.lineHeight = float(lineStep) / scale;

    // Place the glyphs in pixels first, then convert, so pens stay on whole screen pixels.
    std::vector<int> widths;
    for (const Range& r : ranges) {
        int end = r.end;
        while (end > r.begin && (isSpace(text[size_t(end) - 1]) || text[size_t(end) - 1] == U'\r')) --end;
        TextLine line;
        line.begin = r.begin;
        line.end = end;
        line.firstGlyph = int(out.glyphs.size());
        int x = 0;
        for (int k = r.begin; k < end; ++k) {
            if (text[size_t(k)] == U'\r') continue;
            if (k > r.begin) x += kernBefore[size_t(k)];
            PlacedGlyph g;
            g.codepoint = text[size_t(k)];
            g.glyph = glyph[size_t(k)];
            g.index = k;
            g.pen = glm::vec2(float(x), 0.0f);
            g.advance = float(advance[size_t(k)]) / scale;
            out.glyphs.push_back(g);
            x += advance[size_t(k)];
        }
        line.glyphCount = int(out.glyphs.size()) - line.firstGlyph;
        widths.push_back(x);
        out.lines.push_back(line);
    }
    int widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    out.width = float(widest) / scale;
    float box = options.alignWidth >= 0.0f ? options.alignWidth * scale : float(widest);
    float factor = options.align == TextAlign::Left ? 0.0f : options.align == TextAlign::Center ? 0.5f : 1.0f;
    for (size_t l = 0; l < out.lines.size(); ++l) {
        TextLine& line = out.lines[l];
        int offset = int(std::floor((box - float(widths[l])) * factor + 0.5f));
        int baseline = -(v.ascender + int(l) * lineStep);
        line.x = float(offset) / scale;
        line.baseline = float(baseline) / scale;
        line.width = float(widths[l]) / scale;
        for (int k = 0; k < line.glyphCount; ++k) {
            PlacedGlyph& g = out.glyphs[size_t(line.firstGlyph + k)];
            g.pen = glm::vec2((g.pen.x + float(offset)) / scale, float(baseline) / scale);
        }
    }
    if (!out.lines.empty())
        out.height = float(v.ascender - v.descender + int(out.lines.size() - 1) * lineStep) / scale;
    return out;
}

}  // namespace eng
