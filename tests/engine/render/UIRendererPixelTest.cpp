#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GlTestWindow.h"
#include "engine/core/Workers.h"
#include "engine/render/Gl.h"
#include "engine/render/Picture.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRenderer.h"

namespace {

namespace fs = std::filesystem;
using testing_gl::kHeight;
using testing_gl::kWidth;

constexpr int kChecker = 64;  // texels a side, black and white one texel each
constexpr int kShown = 8;     // screen pixels a side it is drawn at: its 8 x 8 mipmap level

// Straight RGBA rows from the top: a checkerboard of single black and white texels.
std::vector<uint8_t> checkerboard() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kChecker; ++y)
        for (int x = 0; x < kChecker; ++x) {
            const uint8_t v = (x + y) % 2 ? 255 : 0;
            rgba.insert(rgba.end(), {v, v, v, 255});
        }
    return rgba;
}

// A sprite drawn far below its size samples its small mipmap levels: a one-texel checkerboard
// there is an even grey. With a level missing the texture is incomplete and samples black; with
// levels that show older pixels the grey stays where the picture changed.
class UIRendererMipmaps : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = testing_gl::TestWindow(error);
        ASSERT_NE(window, nullptr) << "no OpenGL ES 3 context for the UI renderer: " << error;
        eng::RegisterUIComponents();
        eng::Object* canvas = scene.Create("Canvas");
        canvas->Add<eng::Canvas>();
        eng::Object* o = scene.Create("Icon", canvas);
        auto* rect = o->Add<eng::RectNode>();
        // The canvas is laid out for 1080 x 1920: three reference pixels per screen pixel here.
        const float scale = 1080.0f / float(kWidth);
        rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
        rect->anchoredPosition = glm::vec2(kWidth / 2, kHeight / 2) * scale;
        rect->sizeDelta = glm::vec2(float(kShown) * scale);
        image = o->Add<eng::Image>();
    }
    void TearDown() override {
        if (window) {
            ui.Release();
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
    }

    // The red channel in the middle of the drawn sprite, over a blue background.
    int drawnCentre(eng::Sprite* sprite) {
        image->sprite = sprite;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ui.Draw(scene, kWidth, kHeight);
        uint8_t px[4] = {};
        glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        EXPECT_NEAR(px[2], px[0], 12) << "the sprite's greys cover the middle";
        return px[0];
    }

    eng::Window* window = nullptr;
    eng::Scene scene;
    eng::Image* image = nullptr;
    eng::UIRenderer ui;
};

TEST_F(UIRendererMipmaps, EveryLevelHoldsThePictureWhereverTheChainWasMade) {
    // Decoded at first use (the renderer builds the chain) and decoded ahead on a worker
    // (the chain comes with the pixels): the same grey.
    const fs::path root = fs::path(SH_BINARY_DIR) / "ui-renderer-test-assets";
    fs::create_directories(root / "ui");
    eng::Picture file;
    file.width = file.height = kChecker;
    file.rgba = checkerboard();
    ASSERT_TRUE(file.SavePng((root / "ui/checker.png").string()));
    const std::string saved = eng::Assets::Root();
    eng::Assets::SetRoot(root.string());
    const bool threaded = eng::Workers::Threaded();
    for (bool ahead : {false, true}) {
        eng::Workers::SetThreaded(ahead);
        eng::Sprite::decodeAhead = ahead;
        auto sprite = eng::Sprite::Load("ui/checker.png");
        EXPECT_EQ(sprite->DecodingAhead(), ahead);
        EXPECT_NEAR(drawnCentre(sprite.get()), 128, 12) << "ahead " << ahead;
    }
    eng::Sprite::decodeAhead = false;
    eng::Workers::SetThreaded(threaded);
    eng::Assets::SetRoot(saved);
}

TEST_F(UIRendererMipmaps, PixelsChangedAfterTheChainWasMadeShowInEveryLevel) {
    auto sprite = eng::Sprite::FromPixels(kChecker, kChecker, checkerboard());
    eng::UIBitmap& bitmap = sprite->Bitmap();
    auto paintWhite = [&] {
        for (int y = 0; y < kChecker; ++y) std::fill_n(bitmap.Row(y), kChecker * 4, uint8_t(255));
        bitmap.Touch();
    };
    // A chain made for the checkerboard, then the picture painted over before its first upload.
    bitmap.SetMipChain(eng::Texture::MipChain(bitmap.Pixels(), kChecker, kChecker));
    paintWhite();
    EXPECT_GT(drawnCentre(sprite.get()), 245);
    // Uploaded once already: the checkerboard again, then white again, each re-uploaded whole.
    auto checker = eng::Sprite::FromPixels(kChecker, kChecker, checkerboard());
    for (int y = 0; y < kChecker; ++y)
        std::copy_n(checker->Bitmap().Row(y), kChecker * 4, bitmap.Row(y));
    bitmap.Touch();
    EXPECT_NEAR(drawnCentre(sprite.get()), 128, 12);
    paintWhite();
    EXPECT_GT(drawnCentre(sprite.get()), 245);
}

}  // namespace
