#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GlTestWindow.h"
#include "engine/render/Gl.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRenderer.h"

namespace {

using testing_gl::kHeight;
using testing_gl::kWidth;

constexpr int kSide = 60;  // screen pixels a side of the drawn image

struct Rgb {
    int r, g, b;
};

// One image in the middle of the screen, drawn over blue in each of the ways the interface
// draws: a sprite, plain colour, a rounded rectangle with and without a sprite, and a sprite's
// silhouette (its shadow). Each must show its own colour where it covers and leave the
// background where its shape does not reach.
class UIDrawModes : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = testing_gl::TestWindow(error);
        ASSERT_NE(window, nullptr) << "no OpenGL ES 3 context for the UI renderer: " << error;
        eng::RegisterUIComponents();
        eng::Object* canvas = scene.Create("Canvas");
        canvas->Add<eng::Canvas>();
        object = scene.Create("Image", canvas);
        auto* rect = object->Add<eng::RectNode>();
        // The canvas is laid out for 1080 x 1920: three reference pixels per screen pixel here.
        rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
        rect->anchoredPosition = glm::vec2(kWidth / 2, kHeight / 2) * scale;
        rect->sizeDelta = glm::vec2(float(kSide) * scale);
        image = object->Add<eng::Image>();
        std::vector<uint8_t> orange;
        for (int i = 0; i < 16 * 16; ++i) orange.insert(orange.end(), {200, 100, 50, 255});
        sprite = eng::Sprite::FromPixels(16, 16, orange);
    }
    void TearDown() override {
        if (window) {
            ui.Release();
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
    }

    void draw() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ui.Draw(scene, kWidth, kHeight);
    }
    // Screen pixel (dx, dy) from the middle of the image.
    static Rgb at(int dx, int dy) {
        uint8_t px[4] = {};
        glReadPixels(kWidth / 2 + dx, kHeight / 2 + dy, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        return {px[0], px[1], px[2]};
    }

    const float scale = 1080.0f / float(kWidth);
    eng::Window* window = nullptr;
    eng::Scene scene;
    eng::Object* object = nullptr;
    eng::Image* image = nullptr;
    std::unique_ptr<eng::Sprite> sprite;
    eng::UIRenderer ui;
};

void expectColour(Rgb got, Rgb want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 2) << what;
    EXPECT_NEAR(got.g, want.g, 2) << what;
    EXPECT_NEAR(got.b, want.b, 2) << what;
}

TEST_F(UIDrawModes, EachWayOfDrawingShowsItsOwnColourAndShape) {
    const Rgb background{0, 0, 255};
    const Rgb orange{200, 100, 50};
    const int corner = kSide / 2 - 2;  // just inside the rect's corner
    struct Case {
        const char* what;
        bool withSprite;
        eng::ImageType type;
        eng::Color tint;
        Rgb middle;
        Rgb inCorner;  // a rounded shape leaves the corner to the background
    } const cases[] = {
        {"a sprite", true, eng::ImageType::Simple, {1, 1, 1, 1}, orange, orange},
        {"a tinted sprite", true, eng::ImageType::Simple, {0.5f, 1, 1, 1}, {100, 100, 50}, {100, 100, 50}},
        {"plain colour", false, eng::ImageType::Simple, {0, 1, 0, 1}, {0, 255, 0}, {0, 255, 0}},
        {"a rounded rectangle", false, eng::ImageType::Rounded, {1, 0, 0, 1}, {255, 0, 0}, background},
        {"a rounded sprite", true, eng::ImageType::Rounded, {1, 1, 1, 1}, orange, background},
    };
    for (const Case& c : cases) {
        image->sprite = c.withSprite ? sprite.get() : nullptr;
        image->type = c.type;
        image->cornerRadius = float(kSide / 3) * scale;
        image->color = c.tint;
        draw();
        expectColour(at(0, 0), c.middle, std::string(c.what) + ", middle");
        expectColour(at(corner, corner), c.inCorner, std::string(c.what) + ", corner");
        expectColour(at(kSide, 0), background, std::string(c.what) + ", beside it");
    }
}

TEST_F(UIDrawModes, ASpritesShadowIsItsShapeInTheShadowColour) {
    image->sprite = sprite.get();
    auto* shadow = object->Add<eng::Shadow>();
    shadow->effectColor = eng::Color(0.0f, 0.0f, 0.0f, 0.5f);
    shadow->effectDistance = glm::vec2(float(kSide) * scale, 0.0f);  // drawn beside the image, to the right
    draw();
    expectColour(at(0, 0), {200, 100, 50}, "the sprite");
    expectColour(at(kSide, 0), {0, 0, 128}, "its shadow, half black over blue");
    expectColour(at(2 * kSide, 0), {0, 0, 255}, "past the shadow");
}

}  // namespace
