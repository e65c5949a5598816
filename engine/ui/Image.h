#pragma once
#include <glm/vec4.hpp>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace eng {

enum class ImageType {
    Simple,   // the sprite (or plain colour) stretched over the rect
    Sliced,   // nine-slice: corners keep their size, edges and centre stretch
    Rounded,  // a rounded rectangle drawn by distance field: crisp at any size
    Filled,   // a horizontal fill from the left, fillAmount of the rect (progress bars)
    Radial,   // a disc filled clockwise from the top, fillAmount of the full turn (timers)
};

class Shadow;
class TextOutline;

// A rectangle of colour or a sprite.
class Image : public Graphic {
    SH_COMPONENT(Image)
public:
    Sprite* sprite = nullptr;  // by name, e.g. "ui/icons/coin.png"; none draws plain colour
    // Authored as "imageType": "type" names the component itself in templates.
    ImageType type = ImageType::Simple;
    // Nine-slice borders in sprite pixels: left, bottom, right, top.
    glm::vec4 border{0.0f};
    // Reference pixels per sprite pixel for the slice borders.
    float borderScale = 1.0f;
    // Rounded (and Filled) corner radius in reference pixels; kept within half the short side.
    float cornerRadius = 0.0f;
    float fillAmount = 1.0f;
    // Simple sprites keep their aspect ratio, centred in the rect.
    bool preserveAspect = false;
    // Rounded only: above 0 just a band this wide (reference pixels) inside the edge is drawn.
    float ringWidth = 0.0f;

    static void Reflect(Fields<Image>& f) {
        f.Base<Graphic>()
            .Field("sprite", &Image::sprite)
            .Field("imageType", &Image::type)
            .Field("border", &Image::border)
            .Field("borderScale", &Image::borderScale)
            .Field("cornerRadius", &Image::cornerRadius)
            .Field("fillAmount", &Image::fillAmount)
            .Field("preserveAspect", &Image::preserveAspect)
            .Field("ringWidth", &Image::ringWidth);
    }

    // Looks the sprite up by asset name; an empty name clears it. Throws AssetError if missing.
    void SetSprite(const std::string& name);
    void SetFillAmount(float amount);

    void Paint(UIMesh& mesh, const UIPaintContext& context) override;

    // The part of the rect the image covers (aspect kept, fill applied), in own units.
    UIRect DrawnRect(const UIRect& rect) const;

private:
    struct Look {
        glm::vec4 color{0.0f};
        bool silhouette = false;  // draw the shape only, in colour (shadows, outlines)
        float grow = 0.0f;        // reference pixels added on every side
        float softness = 0.0f;    // reference pixels of edge blur (rounded only)
        glm::vec2 offset{0.0f};
    };
    void paintShape(UIMesh& mesh, const RectFrame& frame, const UIRect& rect, const Look& look) const;
    void paintQuad(UIMesh& mesh, const RectFrame& frame, const UIRect& r, glm::vec2 uvMin, glm::vec2 uvMax,
                   const Look& look) const;
    void paintRounded(UIMesh& mesh, const RectFrame& frame, const UIRect& r, float radius, const Look& look) const;
    void paintRadial(UIMesh& mesh, const RectFrame& frame, const UIRect& r, const Look& look) const;
    void paintSliced(UIMesh& mesh, const RectFrame& frame, const UIRect& r, const Look& look) const;
};

}  // namespace eng

SH_ENUM(eng::ImageType, "Simple", "Sliced", "Rounded", "Filled", "Radial");
