#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GlTestWindow.h"
#include "TestAssets.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UIRenderer.h"

namespace {

using eng::Color;
using testing_gl::kHeight;
using testing_gl::kWidth;

// A lit, shadowed quad seen by a camera, with the interface over it on one canvas laid out for
// 1080 x 1920 (three reference pixels per screen pixel here).
class UIOcclusion : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = testing_gl::TestWindow(error);
        ASSERT_NE(window, nullptr) << "no OpenGL ES 3 context for the render tests: " << error;
        testing_assets::UseRenderTestAssets();
        eng::RegisterUIComponents();
        eng::Object* cam = scene.Create("Camera");
        cam->Add<eng::Camera>()->backgroundColor = Color(0.1f, 0.2f, 0.3f);
        eng::Object* sun = scene.Create("Light");
        sun->Add<eng::Light>();
        sun->SetPose({0, 0, 0}, glm::quat(glm::vec3(0.6f, 0.3f, 0.0f)));
        auto m = std::make_unique<eng::Material>();
        m->shader = "lit";
        m->SetColor("_Color", Color(0.9f, 0.6f, 0.2f));
        eng::Material* material = eng::Assets::Add<eng::Material>("occlusion:lit", std::move(m));
        eng::Object* quad = scene.Create("Quad");
        quad->SetPose({0, 0, 5}, glm::quat(1, 0, 0, 0));
        quad->SetLocalScale({3, 3, 1});
        auto* r = quad->Add<eng::MeshRenderer>();
        r->mesh = eng::Assets::Get<eng::Mesh>("primitive:quad");
        r->material = material;
        canvas = scene.Create("Canvas");
        canvas->Add<eng::Canvas>();
        std::vector<uint8_t> opaque;
        for (int i = 0; i < 16 * 16; ++i) opaque.insert(opaque.end(), {200, 100, 50, 255});
        sprite = eng::Sprite::FromPixels(16, 16, opaque);
    }
    void TearDown() override {
        if (window) {
            ui.Release();
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
    }

    // An image of `size` screen pixels centred at a screen point (y up).
    eng::Image* image(eng::Object* parent, glm::vec2 centre, glm::vec2 size, Color color) {
        eng::Object* o = scene.Create("Image", parent ? parent : canvas);
        auto* rect = o->Add<eng::RectNode>();
        rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
        if (parent) rect->anchorMin = rect->anchorMax = glm::vec2(0.5f);
        rect->anchoredPosition = centre * scale;
        rect->sizeDelta = size * scale;
        auto* i = o->Add<eng::Image>();
        i->color = color;
        return i;
    }
    eng::Image* fullScreen(Color color) {
        return image(nullptr, glm::vec2(kWidth, kHeight) * 0.5f, glm::vec2(kWidth, kHeight), color);
    }

    // One frame through a renderer whose interface is laid out before the 3D pass (as the game
    // draws it) or only after it (every pixel of the scene drawn first).
    eng::Picture frame(bool layoutFirst, eng::RenderStats* stats = nullptr, bool* hidden = nullptr) {
        eng::Renderer renderer;
        eng::UIRenderer interface;
        if (layoutFirst)
            renderer.AddOverlay([&](int w, int h, std::vector<eng::FrameRect>& opaque) {
                                    return interface.Prepare(scene, w, h, opaque);
                                },
                                [&](int w, int h) { interface.Draw(scene, w, h); });
        else
            renderer.AddOverlay([&](int w, int h) { interface.Draw(scene, w, h); });
        renderer.Render(scene, kWidth, kHeight);
        eng::Picture picture = renderer.ReadPixels();
        if (stats) *stats = renderer.Stats();
        if (hidden) *hidden = renderer.SceneHidden();
        interface.Release();
        return picture;
    }

    const float scale = 1080.0f / float(kWidth);
    eng::Window* window = nullptr;
    eng::Scene scene;
    eng::Object* canvas = nullptr;
    std::unique_ptr<eng::Sprite> sprite;
    eng::UIRenderer ui;
};

// Whatever covers the screen, the frame shows the same pixels whether or not the scene under
// the interface was drawn; it is left out only under a quad that hides it completely.
TEST_F(UIOcclusion, ASceneUnderAnOpaqueFullScreenQuadIsNotDrawnAndThePictureStaysTheSame) {
    struct Case {
        const char* what;
        float alpha;
        eng::ImageType type;
        bool withSprite;
        glm::vec2 size;  // screen pixels, centred
        bool hidden;
    } const cases[] = {
        {"solid black", 1.0f, eng::ImageType::Simple, false, {kWidth, kHeight}, true},
        {"the first frame of a fade from black", 0.9999994f, eng::ImageType::Simple, false, {kWidth, kHeight}, true},
        {"a first frame 3.5 ms into the fade", 0.9965f, eng::ImageType::Simple, false, {kWidth, kHeight}, true},
        {"a fade under way", 0.99f, eng::ImageType::Simple, false, {kWidth, kHeight}, false},
        {"rounded corners", 1.0f, eng::ImageType::Rounded, false, {kWidth, kHeight}, false},
        {"an opaque sprite (its texels are not looked at)", 1.0f, eng::ImageType::Simple, true, {kWidth, kHeight}, false},
        {"a panel short of the edges", 1.0f, eng::ImageType::Simple, false, {kWidth - 2, kHeight}, false},
    };
    // Something of the interface under the cover and something over it.
    image(nullptr, {100, 100}, {60, 60}, Color(1, 0, 0));
    eng::Image* cover = fullScreen(Color(0, 0, 0));
    image(nullptr, {200, 300}, {40, 40}, Color(0, 1, 0));
    for (const Case& c : cases) {
        cover->color = Color(0.05f, 0.1f, 0.15f, c.alpha);
        cover->type = c.type;
        cover->cornerRadius = 30.0f * scale;
        cover->sprite = c.withSprite ? sprite.get() : nullptr;
        cover->object().Get<eng::RectNode>()->sizeDelta = c.size * scale;
        eng::RenderStats stats;
        bool hidden = false;
        const eng::Picture laidOutFirst = frame(true, &stats, &hidden);
        const eng::Picture drawnUnder = frame(false);
        EXPECT_EQ(hidden, c.hidden) << c.what;
        EXPECT_EQ(stats.drawCalls == 0, c.hidden) << c.what << ": draw calls " << stats.drawCalls;
        ASSERT_EQ(laidOutFirst.rgba.size(), drawnUnder.rgba.size());
        // What shows through an almost opaque cover is under one step of a channel.
        int most = 0;
        for (size_t i = 0; i < laidOutFirst.rgba.size(); ++i)
            most = std::max(most, std::abs(int(laidOutFirst.rgba[i]) - int(drawnUnder.rgba[i])));
        EXPECT_LE(most, c.alpha < 1.0f ? 1 : 0) << c.what << ": the picture changed";
        // The quad over the cover shows in both.
        const uint8_t* green = laidOutFirst.Pixel(200, kHeight - 1 - 300);
        EXPECT_GT(green[1], 250) << c.what;
    }
}

// The privacy question of a first start: a dimming scrim over the fade from black, a panel
// over both. The fade and the scrim become one clear of the colour they make; the picture is
// the one of every quad drawn over the scene, within one step of a channel.
TEST_F(UIOcclusion, FullScreenColoursOverTheCoverMakeOneClearOfTheSamePicture) {
    struct Case {
        const char* what;
        Color cover;
        Color scrim;
    } const cases[] = {
        {"black under a blue scrim", Color(0, 0, 0, 0.9999994f), Color(0.04f, 0.05f, 0.1f, 0.8f)},
        {"grey under a half scrim", Color(0.5f, 0.4f, 0.3f, 1.0f), Color(0.9f, 0.1f, 0.2f, 0.5f)},
    };
    eng::Image* cover = fullScreen(Color(0, 0, 0));
    eng::Image* scrim = fullScreen(Color(0, 0, 0));
    image(nullptr, {180, 320}, {200, 120}, Color(1, 1, 1));
    for (const Case& c : cases) {
        cover->color = c.cover;
        scrim->color = c.scrim;
        bool hidden = false;
        const eng::Picture laidOutFirst = frame(true, nullptr, &hidden);
        const eng::Picture drawnUnder = frame(false);
        EXPECT_TRUE(hidden) << c.what;
        ASSERT_EQ(laidOutFirst.rgba.size(), drawnUnder.rgba.size());
        int most = 0;
        for (size_t i = 0; i < laidOutFirst.rgba.size(); ++i)
            most = std::max(most, std::abs(int(laidOutFirst.rgba[i]) - int(drawnUnder.rgba[i])));
        EXPECT_LE(most, 1) << c.what;
        // The scrim over the cover, and the panel over both.
        const uint8_t* corner = laidOutFirst.Pixel(5, 5);
        const float red = c.scrim.r * c.scrim.a + c.cover.r * (1.0f - c.scrim.a);
        EXPECT_NEAR(corner[0], red * 255.0f, 1.0f) << c.what;
        EXPECT_EQ(laidOutFirst.Pixel(180, kHeight - 1 - 320)[1], 255) << c.what;
    }
}

// The rects a quad reports as opaque hold its own colour whatever was under them: drawn over
// red and over green, every pixel inside them comes out the same.
TEST_F(UIOcclusion, OccludersCoverOnlyPixelsTheirQuadMakesOpaque) {
    struct Case {
        const char* what;
        eng::ImageType type;
        float alpha;
        float radius;    // screen pixels
        float softness;  // screen pixels: a soft-edged shadow
        float ring;      // screen pixels: a frame of this width
        bool masked;     // cut by a smaller mask
        bool occludes;
    } const cases[] = {
        {"plain colour", eng::ImageType::Simple, 1.0f, 0.0f, 0.0f, 0.0f, false, true},
        {"a rounded panel", eng::ImageType::Rounded, 1.0f, 24.0f, 0.0f, 0.0f, false, true},
        {"a square rounded panel", eng::ImageType::Rounded, 1.0f, 0.0f, 0.0f, 0.0f, false, true},
        {"a soft-edged shadow", eng::ImageType::Rounded, 1.0f, 16.0f, 9.0f, 0.0f, false, true},
        {"a rounded panel cut by a mask", eng::ImageType::Rounded, 1.0f, 24.0f, 0.0f, 0.0f, true, true},
        {"a ring", eng::ImageType::Rounded, 1.0f, 24.0f, 0.0f, 6.0f, false, false},
        {"see-through colour", eng::ImageType::Simple, 0.9f, 0.0f, 0.0f, 0.0f, false, false},
    };
    const glm::vec2 centre(kWidth * 0.5f, kHeight * 0.5f);
    for (const Case& c : cases) {
        canvas->SetActive(false);  // the last case's
        canvas = scene.Create("Canvas");
        canvas->Add<eng::Canvas>();
        eng::Object* parent = nullptr;
        if (c.masked) {
            eng::Image* mask = image(nullptr, centre + glm::vec2(40, 30), {150, 120}, Color(0, 0, 0, 0));
            mask->object().Add<eng::RectMask>();
            parent = &mask->object();
        }
        const glm::vec2 at = c.masked ? glm::vec2(-40, -30) : centre;
        eng::Image* panel = image(parent, at, {200, 140}, Color(0.2f, 0.4f, 0.9f, c.alpha));
        panel->type = c.type;
        panel->cornerRadius = c.radius * scale;
        panel->ringWidth = c.ring * scale;
        if (c.softness > 0.0f) {
            // The shadow is drawn beside the panel, soft; the panel itself sees-through.
            auto* shadow = panel->object().Add<eng::Shadow>();
            shadow->effectColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
            shadow->effectDistance = glm::vec2(0.0f);
            shadow->softness = c.softness * scale;
            panel->color.a = 0.0f;
        }
        eng::UIMesh mesh;
        eng::UIPainter::Paint(scene, glm::vec2(kWidth, kHeight), mesh);
        EXPECT_EQ(!mesh.Occluders().empty(), c.occludes) << c.what;

        std::vector<uint8_t> over[2];
        for (int k = 0; k < 2; ++k) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, kWidth, kHeight);
            glClearColor(k == 0 ? 1.0f : 0.0f, k == 0 ? 0.0f : 1.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            ui.Draw(scene, kWidth, kHeight);
            over[k].resize(size_t(kWidth) * kHeight * 4);
            glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, over[k].data());
        }
        int checked = 0;
        for (const eng::UIOccluder& o : mesh.Occluders())
            for (int y = int(std::ceil(o.rect.min.y)); y < int(std::floor(o.rect.max.y)); ++y)
                for (int x = int(std::ceil(o.rect.min.x)); x < int(std::floor(o.rect.max.x)); ++x) {
                    const size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
                    ++checked;
                    if (over[0][i] != over[1][i] || over[0][i + 1] != over[1][i + 1]) {
                        ADD_FAILURE() << c.what << ": pixel " << x << "," << y << " lets the background through";
                        y = kHeight;
                        break;
                    }
                }
        // The bulk of the shape is reported, not a sliver of it.
        if (c.occludes) {
            EXPECT_GT(checked, 60 * 60) << c.what;
        }
    }
}

}  // namespace
