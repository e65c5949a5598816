/*
 * Builds the quads of an image. Paint finds the rect to draw, then adds the shadow, the outline
 * and the body in that order, so each lies over the one before. All three go through paintShape
 * with a Look that carries their colour, growth, offset and softness, and it chooses the radial,
 * rounded, sliced or plain painter. Geometry stays in canvas units until the painters convert
 * corners with the frame.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/TextOutline.h"

namespace eng {

void Image::SetSprite(const std::string& name) { sprite = name.empty() ? nullptr : Assets::Get<Sprite>(name); }

// Drawing clamps fillAmount again wherever it reads it, so a value that did not come through here
// is also held to 0..1.
void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

// The aspect fit comes before the fill cut, so the fill is a fraction of the fitted width and not
// of the whole rect.
UIRect Image::DrawnRect(const UIRect& rect) const {
    UIRect r = rect;
    if (preserveAspect && sprite && type != ImageType::Sliced && sprite->Height() > 0 && r.Height() > 0.0f) {
        float spriteAspect = float(sprite->Width()) / float(sprite->Height());
        float rectAspect = r.Width() / r.Height();
        glm::vec2 c = r.Center();
        glm::vec2 half = r.Size() * 0.5f;
        // Shrinks the side that is too long and keeps the centre: a 200x100 sprite in a 300x300
        // rect has aspect 2 against 1, so the width stays 300 and the height becomes 150.
        if (rectAspect > spriteAspect) half.x = half.y * spriteAspect;
        else half.y = half.x / spriteAspect;
        r = UIRect{c - half, c + half};
    }
    // The left edge stays put: 300 wide at 0.25 leaves the first 75 units.
    if (type == ImageType::Filled) r.max.x = r.min.x + r.Width() * std::clamp(fillAmount, 0.0f, 1.0f);
    return r;
}

void Image::Paint(UIMesh& mesh, const UIPaintContext& context) {
    UIRect rect = DrawnRect(context.frame.local);
    // This also ends a Filled image whose amount is 0, shadow and outline included.
    if (rect.Width() <= 0.0f || rect.Height() <= 0.0f) return;
    float alpha = context.alpha;
    const Shadow* shadow = object().Get<Shadow>();
    const TextOutline* outline = object().Get<TextOutline>();
    // A disabled effect counts as absent, so a disabled outline does not widen the shadow either.
    if (shadow && !shadow->Enabled()) shadow = nullptr;
    if (outline && !outline->Enabled()) outline = nullptr;
    float outlineWidth = outline ? std::max(0.0f, outline->effectDistance) : 0.0f;

    if (shadow) {
        Look look;
        look.color = UIMesh::Premultiply(shadow->effectColor, alpha * tint.a);
        look.silhouette = true;
        // The shadow grows by the outline's width, so it is cast by the outlined shape and not
        // just the body.
        look.grow = outlineWidth;
        look.softness = std::max(0.0f, shadow->softness);
        look.offset = shadow->effectDistance;
        paintShape(mesh, context.frame, rect, look);
    }
    if (outline && outlineWidth > 0.0f) {
        Look look;
        look.color = UIMesh::Premultiply(outline->effectColor, alpha * tint.a);
        look.silhouette = true;
        if (sprite && type != ImageType::Rounded) {
            // A sprite's outline follows its alpha: the silhouette in eight directions.
            for (int k = 0; k < 8; ++k) {
                // Steps of an eighth of a turn: with width 4, k = 1 shifts the copy by about
                // (2.83, 2.83).
                float a = float(k) * 0.785398163f;
                look.offset = glm::vec2(std::cos(a), std::sin(a)) * outlineWidth;
                paintShape(mesh, context.frame, rect, look);
            }
        } else {
            // Rounded and spriteless shapes have a known edge, so one enlarged copy is enough.
            look.grow = outlineWidth;
            paintShape(mesh, context.frame, rect, look);
        }
    }
    Look body;
    body.color = UIMesh::Premultiply(DrawnColor(), alpha);
    paintShape(mesh, context.frame, rect, body);
}

void Image::paintShape(UIMesh& mesh, const RectFrame& frame, const UIRect& rect, const Look& look) const {
    // Grows all four sides, then shifts: 0..100 on both axes with grow 4 and offset (3, -3)
    // becomes x -1..107 and y -7..101.
    UIRect r{rect.min - look.grow + look.offset, rect.max + look.grow + look.offset};
    if (type == ImageType::Radial) {
        paintRadial(mesh, frame, r, look);
        return;
    }
    bool rounded = type == ImageType::Rounded || (type == ImageType::Filled && cornerRadius > 0.0f);
    // Softness needs the distance field, so a soft look takes this path even with square corners,
    // using radius 0. A rounded radius grows with the shape, which keeps an outline's corners
    // concentric with the body's.
    if (rounded || look.softness > 0.0f) {
        paintRounded(mesh, frame, r, rounded ? cornerRadius + look.grow : 0.0f, look);
        return;
    }
    if (type == ImageType::Sliced && sprite) {
        paintSliced(mesh, frame, r, look);
        return;
    }
    glm::vec2 uvMax(1.0f);
    // DrawnRect has already cut the rect, so the texture is cut by the same fraction; otherwise
    // the whole sprite would be squeezed into the filled part.
    if (type == ImageType::Filled) uvMax.x = std::clamp(fillAmount, 0.0f, 1.0f);
    paintQuad(mesh, frame, r, glm::vec2(0.0f), uvMax, look);
}

void Image::paintQuad(UIMesh& mesh, const RectFrame& frame, const UIRect& r, glm::vec2 uvMin, glm::vec2 uvMax,
                      const Look& look) const {
    // Corners run bottom-left, bottom-right, top-right, top-left, and the uv array must keep the
    // same order.
    glm::vec2 p[4] = {frame.ToScreen(r.min), frame.ToScreen({r.max.x, r.min.y}), frame.ToScreen(r.max),
                      frame.ToScreen({r.min.x, r.max.y})};
    glm::vec2 uv[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    UIDrawMode mode = !sprite ? UIDrawMode::Solid : look.silhouette ? UIDrawMode::Silhouette : UIDrawMode::Textured;
    mesh.AddQuad(p, uv, look.color, mode, sprite ? &sprite->Bitmap() : nullptr);
}

void Image::paintRounded(UIMesh& mesh, const RectFrame& frame, const UIRect& r, float radius,
                         const Look& look) const {
    // The distance field is evaluated in screen pixels, so edges are one pixel of smooth at any
    // scale; the quad is grown by that pixel (and any softness) so the fade is not cut off.
    glm::vec2 ps = frame.PixelScale();
    // Both scales are divided by below.
    if (ps.x <= 0.0f || ps.y <= 0.0f) return;
    float unitToPx = std::min(ps.x, ps.y);
    glm::vec2 halfPx = r.Size() * 0.5f * ps;
    // The radius cannot exceed half the shorter side: a 100x40 pixel shape asked for 30 gets 20,
    // which makes its ends half circles.
    float radiusPx = std::clamp(radius * unitToPx, 0.0f, std::min(halfPx.x, halfPx.y));
    float softPx = look.softness * unitToPx;
    glm::vec2 padLocal = glm::vec2(1.0f + softPx) / ps;
    UIRect q{r.min - padLocal, r.max + padLocal};
    glm::vec2 c = r.Center();

    UIMesh::ShapeCorners shape;
    // A ring (a selection frame) keeps only the band of ringWidth inside the edge.
    const float ringPx = !look.silhouette && ringWidth > 0.0f ? ringWidth * unitToPx : 0.0f;
    shape.shape = glm::vec4(halfPx, radiusPx, ringPx);
    glm::vec2 corners[4] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
    glm::vec2 p[4], uv[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = frame.ToScreen(corners[i]);
        // Each corner carries its pixel offset from the centre, from which the distance to the
        // edge is interpolated across the quad; the softness travels in the third component.
        shape.local[i] = glm::vec4((corners[i] - c) * ps, softPx, 0.0f);
        // Measured against r and not the padded quad, so the padding falls just outside 0..1 and
        // the sprite is not stretched: 100 units with a pad of 1 run from -0.01 to 1.01.
        uv[i] = (corners[i] - r.min) / r.Size();
    }
    if (type == ImageType::Filled) {
        // The fill keeps its texture where it was; only the shape shrinks with the amount.
        float f = std::max(std::clamp(fillAmount, 0.0f, 1.0f), 1e-4f);
        for (auto& t : uv) t.x *= f;
    }
    UIDrawMode mode = (sprite && !look.silhouette) ? UIDrawMode::RoundedTextured : UIDrawMode::Rounded;
    mesh.AddQuad(p, uv, look.color, mode, mode == UIDrawMode::RoundedTextured ? &sprite->Bitmap() : nullptr, &shape);
}

void Image::paintRadial(UIMesh& mesh, const RectFrame& frame, const UIRect& r, const Look& look) const {
    // A fan of thin wedges (each a quad with two corners at the centre), clockwise from 12 o'clock.
    constexpr int kWedges = 72;
    constexpr float kTurn = 6.28318531f;
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    const glm::vec2 c = r.Center();
    const glm::vec2 radius = r.Size() * 0.5f;
    auto edge = [&](float turn) {
        // Starts a quarter turn up and subtracts, which makes it clockwise: turn 0.25 gives angle
        // 0, the 3 o'clock point. The radius is a vector, so a rect that is not square gives an
        // ellipse.
        const float a = 1.57079633f - turn * kTurn;
        return frame.ToScreen(c + glm::vec2(std::cos(a), std::sin(a)) * radius);
    };
    const glm::vec2 centre = frame.ToScreen(c);
    const glm::vec2 uv[4] = {glm::vec2(0.0f), glm::vec2(0.0f), glm::vec2(0.0f), glm::vec2(0.0f)};
    // Rounds up so a partial wedge is kept: amount 0.51 needs 36.72, so 37 are drawn, and the min
    // below ends the last one at exactly 0.51.
    const int wedges = int(std::ceil(amount * kWedges));
    for (int i = 0; i < wedges; ++i) {
        const float from = float(i) / kWedges;
        const float to = std::min(amount, float(i + 1) / kWedges);
        // Listing the later edge first keeps the same winding as the corners in paintQuad.
        const glm::vec2 p[4] = {centre, edge(to), edge(from), centre};
        mesh.AddQuad(p, uv, look.color, UIDrawMode::Solid, nullptr);
    }
}

// Needs a sprite, which paintShape checks before calling. Corners keep their size while the edges
// and middle stretch to fill the rest.
void Image::paintSliced(UIMesh& mesh, const RectFrame& frame, const UIRect& r, const Look& look) const {
    glm::vec2 spriteSize(float(sprite->Width()), float(sprite->Height()));
    // Borders in own units; when the rect is smaller than both borders they shrink together.
    float left = border.x * borderScale, bottom = border.y * borderScale;
    float right = border.z * borderScale, top = border.w * borderScale;
    // Borders of 40 and 40 in a width of 60 are scaled by 0.75 to 30 each, leaving no middle
    // column.
    float sx = left + right > r.Width() && left + right > 0.0f ? r.Width() / (left + right) : 1.0f;
    float sy = bottom + top > r.Height() && bottom + top > 0.0f ? r.Height() / (bottom + top) : 1.0f;
    float xs[4] = {r.min.x, r.min.x + left * sx, r.max.x - right * sx, r.max.x};
    float ys[4] = {r.min.y, r.min.y + bottom * sy, r.max.y - top * sy, r.max.y};
    // Texture cuts use the unscaled border, since borderScale changes only the drawn size: a
    // border of 16 on a 64 pixel sprite cuts at 0.25 and 0.75.
    float us[4] = {0.0f, border.x / spriteSize.x, 1.0f - border.z / spriteSize.x, 1.0f};
    float vs[4] = {0.0f, border.y / spriteSize.y, 1.0f - border.w / spriteSize.y, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips empty strips, such as those of a zero border or a squeezed-out middle.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            paintQuad(mesh, frame, UIRect{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, {us[i], vs[j]},
                      {us[i + 1], vs[j + 1]}, look);
        }
}

}  // namespace eng
