#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "GlTestWindow.h"
#include "TestAssets.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelViews.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/ModelImage.h"

namespace {

using eng::Assets;
using eng::Color;
using eng::ModelView;
using eng::ModelViews;

struct Rgba {
    int r, g, b, a;
};

// Models drawn into atlas tiles for the UI: a page of new tiles spreads over frames within the
// draw budget, and hidden models are drawn ahead in idle frames, posed as they will show.
class ModelViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = testing_gl::TestWindow(error);
        ASSERT_NE(window, nullptr) << "no OpenGL ES 3 context for the model view tests: " << error;
        testing_assets::UseRenderTestAssets();
        ModelViews::Reset();
        config.modelViewDrawBudget = 12;
        config.modelViewAheadBudget = 4;
        config.modelViewAheadDelay = 3;
        renderer = std::make_unique<eng::Renderer>(config);
        scene = std::make_unique<eng::Scene>();
        scene->Create("Camera")->Add<eng::Camera>();
    }
    void TearDown() override {
        if (!window) return;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        renderer.reset();
        ModelViews::Reset();
    }

    // A root holding `parts` cubes of one flat colour, side by side.
    eng::Object* model(const std::string& name, Color color, int parts = 1, eng::Object* parent = nullptr) {
        auto m = std::make_unique<eng::Material>();
        m->shader = "unlit";
        m->SetColor("_Color", color);
        std::string key = "modelview:";
        key += name;
        eng::Material* material = Assets::Add<eng::Material>(key, std::move(m));
        eng::Object* root = scene->Create(name, parent);
        for (int i = 0; i < parts; ++i) {
            eng::Object* part = scene->Create("Part", root);
            part->SetLocalPosition({float(i) * 1.1f, 0, 0});
            auto* r = part->Add<eng::MeshRenderer>();
            r->mesh = Assets::Get<eng::Mesh>("primitive:cube");
            r->material = material;
        }
        return root;
    }

    void frame() { renderer->Render(*scene, testing_gl::kWidth, testing_gl::kHeight); }
    const eng::RenderStats& stats() const { return renderer->Stats(); }

    // The pixel at the centre of a view's tile, read back from its atlas page.
    Rgba tileCentre(const ModelView& v) {
        const unsigned texture = ModelViews::PageTexture(v.page);
        if (!texture) return {-1, -1, -1, -1};
        unsigned fb = 0;
        glGenFramebuffers(1, &fb);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        uint8_t p[4] = {0, 0, 0, 0};
        glReadPixels(v.cell.x * v.tileSize + v.tileSize / 2, v.cell.y * v.tileSize + v.tileSize / 2, 1, 1, GL_RGBA,
                     GL_UNSIGNED_BYTE, p);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fb);
        return {p[0], p[1], p[2], p[3]};
    }
    // The whole tile, for comparing two drawings of it.
    std::vector<uint8_t> tile(const ModelView& v) {
        std::vector<uint8_t> px(size_t(v.tileSize * v.tileSize * 4), 0);
        unsigned fb = 0;
        glGenFramebuffers(1, &fb);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, ModelViews::PageTexture(v.page), 0);
        glReadPixels(v.cell.x * v.tileSize, v.cell.y * v.tileSize, v.tileSize, v.tileSize, GL_RGBA, GL_UNSIGNED_BYTE,
                     px.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fb);
        return px;
    }

    eng::Window* window = nullptr;
    eng::RendererConfig config;
    std::unique_ptr<eng::Renderer> renderer;
    std::unique_ptr<eng::Scene> scene;
};

TEST_F(ModelViewTest, NewTilesSpreadOverFramesWithinTheDrawBudget) {
    // 30 one-part models of their own colours, then one of 14 parts (more than a frame's budget).
    std::vector<ModelView*> views;
    std::vector<Color> colours;
    for (int i = 0; i < 30; ++i) {
        colours.push_back(Color(float(i % 3 == 0), float(i % 3 == 1), float(i % 3 == 2) * 0.5f + float(i) / 60.0f));
        views.push_back(ModelViews::Add(model(std::to_string(i), colours.back()), 64));
    }
    ModelView* big = ModelViews::Add(model("big", Color(1, 1, 0), 14), 64);

    // 12 + 12 + 6 single-part tiles, then the big one alone: never more than the budget, except
    // a tile that needs more on its own, and every frame something is drawn.
    const int expectedDrawn[] = {12, 12, 6, 1};
    const int expectedWaiting[] = {19, 7, 1, 0};
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        frame();
        EXPECT_EQ(stats().modelViewsDrawn, expectedDrawn[f]);
        EXPECT_EQ(stats().modelViewsWaiting, expectedWaiting[f]);
        EXPECT_LE(stats().modelViewDrawCalls, f < 3 ? config.modelViewDrawBudget : 14);
    }
    // Each tile shows its own model, drawn in whichever frame it was.
    for (size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE("tile " + std::to_string(i));
        ASSERT_TRUE(views[i]->drawn);
        const Rgba c = tileCentre(*views[i]);
        EXPECT_NEAR(c.r, int(colours[i].r * 255), 3);
        EXPECT_NEAR(c.g, int(colours[i].g * 255), 3);
        EXPECT_NEAR(c.b, int(colours[i].b * 255 + 0.5f), 3);
        EXPECT_EQ(c.a, 255);
    }
    EXPECT_TRUE(big->drawn);

    // Settled: nothing is drawn again; one changed model is drawn in the next frame.
    frame();
    EXPECT_EQ(stats().modelViewsDrawn, 0);
    views[7]->root->Find("Part")->SetLocalScale(glm::vec3(0.5f));
    frame();
    EXPECT_EQ(stats().modelViewsDrawn, 1);
}

TEST_F(ModelViewTest, HiddenModelsAreDrawnAheadInIdleFramesAsTheyWillShow) {
    // A closed panel: inactive and collapsed to scale zero, as a shop is before it opens. In it a
    // skinned rig with its upper bone bent, and three plain models; one model shows outside it.
    eng::Object* panel = scene->Create("Panel");
    panel->SetLocalScale(glm::vec3(0.0f));
    panel->SetActive(false);
    eng::Object* chair = scene->Instantiate(*Assets::Get<eng::Template>("meshes/test_chair.gltf"), panel);
    for (eng::Object* c : chair->Children()) c->SetActive(c->name == "Rig");
    chair->Find("Rig/Bone0/Bone1")->SetLocalRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 0, 1)));
    ModelView* rig = ModelViews::Add(chair, 128);
    std::vector<ModelView*> hidden = {rig};
    for (int i = 0; i < 3; ++i) hidden.push_back(ModelViews::Add(model(std::to_string(100 + i), Color(0, 0, 1), 2, panel), 64));

    // Nothing ahead before the delay.
    for (int f = 1; f < config.modelViewAheadDelay; ++f) {
        frame();
        EXPECT_EQ(stats().modelViewsDrawn, 0) << "frame " << f;
    }
    // A shown tile appearing takes the frame: nothing is drawn ahead beside it.
    ModelView* shown = ModelViews::Add(model("shown", Color(1, 0, 0)), 64);
    shown->age = config.modelViewAheadDelay;
    frame();
    EXPECT_EQ(stats().modelViewsDrawn, 1);
    EXPECT_TRUE(shown->drawn);
    for (ModelView* v : hidden) EXPECT_FALSE(v->drawn);
    // Then the hidden ones, at most the ahead budget a frame (a tile over it alone), not shown
    // as waiting (nobody sees them yet).
    int frames = 0;
    while (frames < 10 && !std::all_of(hidden.begin(), hidden.end(), [](ModelView* v) { return v->drawn; })) {
        frame();
        ++frames;
        EXPECT_LE(stats().modelViewDrawCalls, config.modelViewAheadBudget);
        EXPECT_GE(stats().modelViewsDrawn, 1);
        EXPECT_EQ(stats().modelViewsWaiting, 0);
    }
    EXPECT_GE(frames, 2) << "spread over frames";
    for (ModelView* v : hidden) EXPECT_TRUE(v->drawn);
    const std::vector<uint8_t> ahead = tile(*rig);

    // Opened: nothing needs drawing again, and the rig drawn now, at full scale, is the same picture.
    panel->SetActive(true);
    panel->SetLocalScale(glm::vec3(1.0f));
    frame();
    EXPECT_EQ(stats().modelViewsDrawn, 0);
    rig->drawn = false;
    frame();
    ASSERT_EQ(stats().modelViewsDrawn, 1);
    const std::vector<uint8_t> open = tile(*rig);
    long covered = 0, differ = 0;
    for (size_t i = 0; i < open.size(); i += 4) {
        covered += open[i + 3] > 0 ? 1 : 0;
        int worst = 0;
        for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(open[i + c]) - int(ahead[i + c])));
        differ += worst > 8 ? 1 : 0;
    }
    EXPECT_GT(covered, 200) << "the rig fills part of its tile";
    EXPECT_LE(differ, 4) << differ << " pixels differ between the tile drawn ahead and drawn shown";
}

// A model image created hidden (its creation step waits for the first showing) takes part once
// prepared: its tile is drawn ahead, and it leaves the atlas when destroyed without ever showing.
TEST_F(ModelViewTest, APreparedHiddenImageIsDrawnAheadAndLeavesWithItsScene) {
    eng::Object* panel = scene->Create("Panel");
    panel->SetActive(false);
    eng::Object* card = model("card", Color(0, 1, 0), 1, panel);
    auto* image = card->Add<eng::ModelImage>();
    image->tileSize = 64;
    ASSERT_TRUE(ModelViews::All().empty()) << "created hidden: not registered by itself";
    image->Prepare();
    image->Prepare();
    ASSERT_EQ(ModelViews::All().size(), 1u) << "once, however often prepared";
    for (int f = 0; f < config.modelViewAheadDelay + 1; ++f) frame();
    ASSERT_NE(image->View(), nullptr);
    EXPECT_TRUE(image->View()->drawn);
    EXPECT_GT(tileCentre(*image->View()).g, 240);
    scene.reset();
    EXPECT_TRUE(ModelViews::All().empty()) << "no tile left pointing at a destroyed model";
    scene = std::make_unique<eng::Scene>();
    frame();
}

}  // namespace
