/*
 * Lays out a label in its rect and emits its glyphs as textured quads. Paint gets the layout from
 * LayoutFor, which redoes it only when an input differs from cacheKey, finds the block's top edge
 * from the alignment, and calls paintGlyphs for the shadow, the outline and the face in turn.
 * paintGlyphs takes its font from cacheKey, so LayoutFor has to run first.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/TextOutline.h"

namespace eng {

namespace {
// Both helpers rely on TextAnchor listing three columns per row, with the columns in TextAlign's
// order: LowerCenter is 7, so 7 % 3 = 1 is Center and 7 / 3 = 2 is bottom.
TextAlign horizontal(TextAnchor a) { return TextAlign(int(a) % 3); }
int vertical(TextAnchor a) { return int(a) / 3; }  // 0 top, 1 middle, 2 bottom
}  // namespace

Font* Text::ResolvedFont() const {
    if (font.empty()) return Font::Default();
    return Assets::Find<Font>(font);
}

TextLayout Text::layoutAt(float size, glm::vec2 rectSize, float pixelScale, Font* f) const {
    TextLayoutOptions o;
    o.font = f;
    o.lineSpacing = lineSpacing;
    o.align = horizontal(alignment);
    // Set even without wrapping, so that centred and right-aligned lines are placed against the
    // rect and not against the widest line.
    o.alignWidth = rectSize.x;
    o.pixelScale = pixelScale;
    return Layout(text, size, wrap ? rectSize.x : 0.0f, o);
}

const TextLayout& Text::LayoutFor(glm::vec2 rectSize, float pixelScale) {
    Font* f = ResolvedFont();
    // Compared field by field first, so a label that did not change costs no string copy per frame.
    if (hasCache && cacheKey.font == f && cacheKey.fontSize == fontSize && cacheKey.lineSpacing == lineSpacing &&
        cacheKey.minFontSize == minFontSize && cacheKey.pixelScale == pixelScale && cacheKey.rectSize == rectSize &&
        cacheKey.alignment == alignment && cacheKey.wrap == wrap && cacheKey.bestFit == bestFit &&
        cacheKey.text == text)
        return cached;
    CacheKey key{text, f, fontSize, lineSpacing, minFontSize, pixelScale, rectSize, alignment, wrap, bestFit};
    // Stored before the font check, so the empty layout of a missing font is cached too; once a
    // face is found, the pointer differs and the text is laid out again.
    cacheKey = key;
    hasCache = true;
    if (!key.font) {
        cached = TextLayout{};
        return cached;
    }
    cached = layoutAt(fontSize, rectSize, pixelScale, key.font);
    auto fits = [&](const TextLayout& l) {
        // The 0.01 absorbs rounding. With wrap on, only the height counts, since lines are already
        // broken at the rect's width.
        return l.height <= rectSize.y + 0.01f && (wrap || l.width <= rectSize.x + 0.01f);
    };
    if (bestFit && !fits(cached)) {
        // The largest whole size that fits: a binary search, as fitting only gets easier when smaller.
        int low = std::max(1, int(std::ceil(minFontSize)));
        int high = int(std::floor(fontSize));
        // The smallest size is the fallback when no size fits.
        TextLayout best = layoutAt(float(low), rectSize, pixelScale, key.font);
        while (low < high) {
            // Rounds up so the range always shrinks: with low 24 and high 25, mid is 25, while
            // rounding down would give 24 and loop forever if it fits.
            int mid = (low + high + 1) / 2;
            TextLayout l = layoutAt(float(mid), rectSize, pixelScale, key.font);
            if (fits(l)) {
                low = mid;
                best = std::move(l);
            } else {
                high = mid - 1;
            }
        }
        cached = std::move(best);
    }
    return cached;
}

const TextLayout& Text::CurrentLayout() {
    RectNode* rect = object().Get<RectNode>();
    Canvas* canvas = Canvas::Of(object());
    // Without a RectNode the size is zero, which Layout takes as no wrapping.
    glm::vec2 size = rect ? rect->Size() : glm::vec2(0.0f);
    return LayoutFor(size, canvas ? canvas->ScaleFactor() : 1.0f);
}

float Text::PreferredWidth() {
    TextLayoutOptions o;
    o.font = ResolvedFont();
    o.lineSpacing = lineSpacing;
    return o.font ? Layout(text, fontSize, 0.0f, o).width : 0.0f;
}

// Lays out afresh on each call at the full fontSize, ignoring bestFit; with wrap on, the lines
// break at the rect's current width.
float Text::PreferredHeight() {
    RectNode* rect = object().Get<RectNode>();
    TextLayoutOptions o;
    o.font = ResolvedFont();
    o.lineSpacing = lineSpacing;
    return o.font ? Layout(text, fontSize, wrap && rect ? rect->Size().x : 0.0f, o).height : 0.0f;
}

void Text::Paint(UIMesh& mesh, const UIPaintContext& context) {
    const UIRect& r = context.frame.local;
    const TextLayout& layout = LayoutFor(r.Size(), context.canvasScale);
    if (layout.glyphs.empty()) return;

    int v = vertical(alignment);
    // y points up: in a rect from 0 to 100, a layout 40 high gets its top at 100, 70 or 40 for
    // top, middle and bottom.
    float top = v == 0 ? r.max.y : v == 1 ? r.Center().y + layout.height * 0.5f : r.min.y + layout.height;
    glm::vec2 origin(r.min.x, top);

    // Text that is not turned or scaled beyond the canvas scale is moved onto the pixel grid,
    // so every glyph bitmap maps one texel to one pixel.
    const RectFrame& f = context.frame;
    glm::vec2 ps = f.PixelScale();
    float s = layout.pixelScale;
    if (f.AxisAligned() && std::abs(ps.x - s) < 1e-3f * s && std::abs(ps.y - s) < 1e-3f * s) {
        glm::vec2 screen = f.ToScreen(origin);
        // At s = 2, a screen x of 10.3 rounds to 10, which moves the origin by -0.15 units.
        origin += (glm::round(screen) - screen) / s;
    }

    const Shadow* shadow = object().Get<Shadow>();
    const TextOutline* outline = object().Get<TextOutline>();
    if (shadow && !shadow->Enabled()) shadow = nullptr;
    if (outline && !outline->Enabled()) outline = nullptr;
    // A thin outline still gets one pixel: 0.2 units at s = 2 is 0.4, which rounds to 0 and is
    // raised to 1.
    int strokePx = outline && outline->effectDistance > 0.0f
                       ? std::max(1, int(std::lround(outline->effectDistance * s)))
                       : 0;
    if (shadow) {
        // Whole pixels keep the shadow on the same grid as the text: 4 units at s = 1.3 is 5.2,
        // drawn as 5 pixels. It uses strokePx as well, so it matches the outlined shape.
        glm::vec2 offset = glm::round(shadow->effectDistance * s) / s;
        paintGlyphs(mesh, context, layout, origin + offset, UIMesh::Premultiply(shadow->effectColor, context.alpha * tint.a),
                    strokePx);
    }
    if (strokePx > 0)
        paintGlyphs(mesh, context, layout, origin, UIMesh::Premultiply(outline->effectColor, context.alpha * tint.a),
                    strokePx);
    paintGlyphs(mesh, context, layout, origin, UIMesh::Premultiply(DrawnColor(), context.alpha), 0);
}

void Text::paintGlyphs(UIMesh& mesh, const UIPaintContext& context, const TextLayout& layout, glm::vec2 origin,
                       glm::vec4 color, int strokePx) const {
    Font* f = cacheKey.font;
    if (!f) return;
    float s = layout.pixelScale;
    for (const PlacedGlyph& g : layout.glyphs) {
        const Font::AtlasGlyph& a = f->Glyph(g.glyph, layout.pixelSize, strokePx);
        if (a.page < 0) continue;
        // Glyph boxes are in pixels from the pen, hence the division: top 20 and height 26 at s =
        // 2 put the bottom edge 3 units below the baseline.
        glm::vec2 bottomLeft = origin + g.pen + glm::vec2(float(a.left), float(a.top - a.height)) / s;
        glm::vec2 topRight = bottomLeft + glm::vec2(float(a.width), float(a.height)) / s;
        glm::vec2 p[4] = {context.frame.ToScreen(bottomLeft), context.frame.ToScreen({topRight.x, bottomLeft.y}),
                          context.frame.ToScreen(topRight), context.frame.ToScreen({bottomLeft.x, topRight.y})};
        // Same corner order as p, starting at the bottom left; changing one without the other
        // would twist the glyph.
        glm::vec2 uv[4] = {a.uvMin, {a.uvMax.x, a.uvMin.y}, a.uvMax, {a.uvMin.x, a.uvMax.y}};
        mesh.AddQuad(p, uv, color, UIDrawMode::Glyph, &f->Atlas().Page(a.page));
    }
}

}  // namespace eng
