#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "GlTestWindow.h"
#include "GoldenScene.h"
#include "TestAssets.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextOutline.h"
#include "engine/ui/UIRenderer.h"

namespace {

// How far two pictures are apart.
struct ImageDiff {
    double meanAbs = 0.0;       // mean absolute difference over all channels, 0..255
    double percentOff = 0.0;    // share of pixels with some channel off by more than the threshold
    eng::Picture picture;         // the differences, amplified, for a person to look at
};

ImageDiff compare(const eng::Picture& a, const eng::Picture& b, int threshold) {
    ImageDiff d;
    d.picture.width = a.width;
    d.picture.height = a.height;
    d.picture.rgba.assign(a.rgba.size(), 255);
    long total = 0;
    long off = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            int diff = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
            total += diff;
            worst = std::max(worst, diff);
            d.picture.rgba[i + c] = uint8_t(255 - std::min(255, diff * 4));
        }
        off += worst > threshold ? 1 : 0;
    }
    const double pixels = double(a.rgba.size() / 4);
    d.meanAbs = double(total) / (pixels * 3.0);
    d.percentOff = 100.0 * double(off) / pixels;
    return d;
}

// Renders the fixed scene at 360x640 and compares it with the committed golden picture.
// SH_UPDATE_GOLDEN=1 writes the golden picture instead (look at it before committing).
TEST(GoldenImage, RoomSceneMatchesTheGoldenPicture) {
    std::string error;
    eng::Window* window = testing_gl::TestWindow(error);
    ASSERT_NE(window, nullptr) << "cannot render the golden image: " << error;
    testing_assets::UseRenderTestAssets();

    eng::Renderer renderer;
    eng::Scene scene;
    testing_scene::BuildGoldenScene(scene);
    // The HUD on top: a Chinese label with an outline and a rounded button with its caption.
    eng::RegisterUIComponents();
    eng::Object* canvas = scene.Create("Canvas");
    canvas->Add<eng::Canvas>();
    eng::Object* label = scene.Create("Label", canvas);
    auto* labelRect = label->Add<eng::RectNode>();
    labelRect->anchorMin = labelRect->anchorMax = {0.5f, 1.0f};
    labelRect->pivot = {0.5f, 1.0f};
    labelRect->anchoredPosition = {0.0f, -120.0f};
    labelRect->sizeDelta = {900.0f, 140.0f};
    auto* text = label->Add<eng::Text>();
    text->text = "12件物品剩余";
    text->fontSize = 96.0f;
    text->alignment = eng::TextAnchor::MiddleCenter;
    label->Add<eng::TextOutline>();
    eng::Object* button = scene.Create("Button", canvas);
    auto* buttonRect = button->Add<eng::RectNode>();
    buttonRect->anchorMin = buttonRect->anchorMax = {0.5f, 0.0f};
    buttonRect->pivot = {0.5f, 0.0f};
    buttonRect->anchoredPosition = {0.0f, 160.0f};
    buttonRect->sizeDelta = {520.0f, 170.0f};
    auto* plate = button->Add<eng::Image>();
    plate->type = eng::ImageType::Rounded;
    plate->cornerRadius = 60.0f;
    plate->color = eng::Color(1.0f, 0.55f, 0.15f, 1.0f);
    button->Add<eng::Button>();
    eng::Object* caption = scene.Create("Caption", button);
    caption->Add<eng::RectNode>()->Fill();
    auto* captionText = caption->Add<eng::Text>();
    captionText->text = "继续";
    captionText->fontSize = 80.0f;
    captionText->alignment = eng::TextAnchor::MiddleCenter;
    eng::UIRenderer ui;
    renderer.AddOverlay([&](int w, int h) { ui.Draw(scene, w, h); });
    renderer.Render(scene, testing_gl::kWidth, testing_gl::kHeight);
    eng::Picture actual = renderer.ReadPixels();
    ASSERT_EQ(actual.width, testing_gl::kWidth);
    ASSERT_EQ(actual.height, testing_gl::kHeight);

    // The scene is a few dozen objects but a handful of draws: the shards are merged.
    const eng::RenderStats& stats = renderer.Stats();
    EXPECT_GT(stats.batches, 0);
    EXPECT_EQ(stats.renderers, 44);
    EXPECT_LE(stats.drawCalls, 30);
    EXPECT_GT(stats.shadowDrawCalls, 0);
    EXPECT_EQ(stats.particles, 24 + 16);

    namespace fs = std::filesystem;
    const fs::path golden = fs::path(SH_SOURCE_DIR) / "tests/engine/render/golden/renderer_scene.png";
    const fs::path out = fs::path(SH_BINARY_DIR) / "golden-out";
    fs::create_directories(out);
    ASSERT_TRUE(actual.SavePng((out / "renderer_scene.png").string()));

    const char* update = std::getenv("SH_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(actual.SavePng(golden.string()));
        GTEST_SKIP() << "wrote " << golden << "; look at it before committing";
    }
    eng::Picture expected = eng::Picture::LoadPng(golden.string());
    ASSERT_FALSE(expected.Empty()) << "no golden picture at " << golden << " (run with SH_UPDATE_GOLDEN=1 to make it)";
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);

    ImageDiff diff = compare(actual, expected, 32);
    diff.picture.SavePng((out / "renderer_scene_diff.png").string());
    // Tolerant of driver rounding and small filtering changes, not of a missing shadow,
    // outline or flash (each of those moves several percent of the pixels).
    EXPECT_LT(diff.meanAbs, 0.5) << "see " << out;
    EXPECT_LT(diff.percentOff, 0.15) << "see " << out;
}

}  // namespace
