#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/scene/Reflect.h"
#include "engine/ui/RectFrame.h"

namespace eng {

// The root of a UI tree. Layout is authored in reference pixels (1080 x 1920 portrait) and
// scaled to the real screen by blending the width and height ratios, so one layout serves
// every phone aspect. Canvases draw in ascending sortOrder; later ones are on top.
class Canvas : public Component {
    SH_COMPONENT(Canvas)
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 scales by the width ratio, 1 by the height ratio, in between blends them logarithmically.
    float matchWidthOrHeight = 0.0f;
    int sortOrder = 0;
    // Margins kept free for notches and home indicators, in reference pixels.
    float topInset = 0.0f;
    float bottomInset = 0.0f;

    static void Reflect(Fields<Canvas>& f) {
        f.Field("referenceResolution", &Canvas::referenceResolution)
            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .Field("sortOrder", &Canvas::sortOrder)
            .Field("topInset", &Canvas::topInset)
            .Field("bottomInset", &Canvas::bottomInset);
    }

    // Safe-area margins reported by the platform, in screen pixels (top, bottom). Where they are
    // larger than the authored insets they win, so a canvas never lays out under a notch.
    static inline glm::vec2 platformInsets{0.0f};

    // The screen this canvas lays out on: the size last given to SetScreenSize (the UI renderer
    // passes its viewport), else the platform's screen size.
    glm::vec2 ScreenSize() const;
    void SetScreenSize(glm::vec2 size) { screenSize = size; }
    // Screen pixels per reference pixel.
    float ScaleFactor() const;
    // The whole screen in canvas units (origin bottom-left).
    RectFrame FullFrame() const;
    // The screen minus the safe-area margins; children lay out in this.
    RectFrame SafeFrame() const;

    // Root canvases (not nested in another canvas) that are shown, in drawing order.
    static std::vector<Canvas*> InDrawOrder(Scene& scene);
    // The canvas whose tree holds this object, if any.
    static Canvas* Of(const Object& object);

private:
    glm::vec2 screenSize{0.0f};
};

}  // namespace eng
