#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <glm/gtc/quaternion.hpp>

#include "GlTestWindow.h"
#include "TestAssets.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace {

using eng::Assets;
using eng::Color;
using eng::Material;
using testing_gl::kHeight;
using testing_gl::kWidth;

struct Rgb {
    int r, g, b;
};

// Small scenes rendered offscreen and checked pixel by pixel.
class RenderPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = testing_gl::TestWindow(error);
        ASSERT_NE(window, nullptr) << "no OpenGL ES 3 context for the render tests: " << error;
        testing_assets::UseRenderTestAssets();
        renderer = std::make_unique<eng::Renderer>();
        reset();
    }
    // Whatever a test drew, the driver saw only valid calls.
    void TearDown() override {
        if (window) {
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
    }

    // A new empty scene with a camera at the origin looking along +Z at a black background.
    void reset() {
        scene = std::make_unique<eng::Scene>();
        eng::Object* o = scene->Create("Camera");
        camera = o->Add<eng::Camera>();
        camera->backgroundColor = Color(0, 0, 0);
        camera->fieldOfView = 60.0f;
    }

    Material* material(const std::string& name, const char* shader, Color color = Color()) {
        auto m = std::make_unique<Material>();
        m->shader = shader;
        m->SetColor("_Color", color);
        return Assets::Add<Material>("pixel:" + name, std::move(m));
    }

    eng::MeshRenderer* add(const char* mesh, Material* m, glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f),
                           glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        eng::Object* o = scene->Create(mesh);
        o->SetPose(position, rotation);
        o->SetLocalScale(scale);
        auto* r = o->Add<eng::MeshRenderer>();
        r->mesh = Assets::Get<eng::Mesh>(mesh);
        r->material = m;
        return r;
    }

    void render() {
        renderer->Render(*scene, kWidth, kHeight);
        image = renderer->ReadPixels();
        ASSERT_EQ(image.width, kWidth);
    }

    // The pixel where a world point lands (screen y up, picture rows down).
    Rgb at(glm::vec3 world) {
        camera->pixelSize = glm::vec2(kWidth, kHeight);
        glm::vec3 s = camera->WorldToScreenPoint(world);
        return pixel(int(s.x), int(s.y));
    }
    Rgb pixel(int x, int yUp) {
        const uint8_t* p = image.Pixel(x, kHeight - 1 - yUp);
        return {p[0], p[1], p[2]};
    }

    eng::Window* window = nullptr;
    std::unique_ptr<eng::Renderer> renderer;
    std::unique_ptr<eng::Scene> scene;
    eng::Camera* camera = nullptr;
    eng::Picture image;
};

TEST_F(RenderPixelTest, SharedMaterialChangesShowOnBothObjectsAndACopyOnOne) {
    Material* shared = material("shared", "unlit", Color(1, 1, 1));
    auto* left = add("primitive:quad", shared, {1, 0, 5});
    auto* right = add("primitive:quad", shared, {-1, 0, 5});
    render();
    Rgb l = at({1, 0, 5});
    Rgb r = at({-1, 0, 5});
    EXPECT_GT(l.r, 250);
    EXPECT_GT(r.g, 250);

    shared->SetColor("_Color", Color(0, 1, 0));
    render();
    EXPECT_LT(at({1, 0, 5}).r, 5);
    EXPECT_GT(at({1, 0, 5}).g, 250);
    EXPECT_GT(at({-1, 0, 5}).g, 250);

    left->MaterialInstance()->SetColor("_Color", Color(1, 0, 0));
    render();
    EXPECT_GT(at({1, 0, 5}).r, 250);
    EXPECT_LT(at({1, 0, 5}).g, 5);
    EXPECT_GT(at({-1, 0, 5}).g, 250) << "the other object keeps the shared material";
    EXPECT_LT(at({-1, 0, 5}).r, 5);
    (void)right;
}

// A settled room reuses last frame's merged stream; anything that changes must still show.
TEST_F(RenderPixelTest, MergedObjectsFollowMovesNewObjectsAndHiding) {
    Material* white = material("white", "unlit", Color(1, 1, 1));
    auto* quad = add("primitive:quad", white, {1, 0, 5});
    render();
    render();  // the second frame is drawn from the kept stream
    EXPECT_GT(at({1, 0, 5}).r, 250);
    quad->object().SetPosition({-1, 0, 5});
    render();
    EXPECT_LT(at({1, 0, 5}).r, 5) << "the old place is empty";
    EXPECT_GT(at({-1, 0, 5}).r, 250);
    auto* second = add("primitive:quad", white, {1, 1, 5});
    render();
    EXPECT_GT(at({1, 1, 5}).r, 250) << "a new object joins the batch";
    second->SetEnabled(false);
    render();
    EXPECT_LT(at({1, 1, 5}).r, 5) << "a switched-off renderer leaves it";
    quad->object().SetActive(false);
    render();
    EXPECT_LT(at({-1, 0, 5}).r, 5) << "and so does a hidden object";
}

// Emission, grayscale and alpha, each on a single object and on one merged into a batch.
TEST_F(RenderPixelTest, EmissionGrayscaleAndAlphaWorkAloneAndInBatches) {
    struct Case {
        const char* name;
        void (*configure)(Material&);
        bool (*check)(Rgb);
    };
    const Case cases[] = {
        {"white flash", [](Material& m) { m.SetColor("_EmissionColor", Color(1, 1, 1)); },
         [](Rgb c) { return c.r > 245 && c.g > 245 && c.b > 245; }},
        {"grayscale", [](Material& m) { m.SetFloat("_Grayscale", 1.0f); },
         [](Rgb c) { return std::abs(c.r - c.g) <= 2 && std::abs(c.g - c.b) <= 2 && c.r > 20; }},
        {"half faded", [](Material& m) { m.SetFloat("_Alpha", 0.5f); },
         [](Rgb c) { return c.r > 110 && c.r < 145 && c.g < 5; }},
    };
    // Merged, merged with an outline (a batch of its own, which marks the stencil for the ring),
    // and drawn alone (a renderer that merges nothing, as for meshes over the vertex limit).
    struct Way {
        const char* name;
        bool outlined;
        int batchVertexLimit;
    };
    const Way ways[] = {{"batched", false, 1024}, {"batched, outlined", true, 1024}, {"drawn alone", false, 0}};
    for (const Way& way : ways) {
        renderer = std::make_unique<eng::Renderer>(eng::RendererConfig{.batchVertexLimit = way.batchVertexLimit});
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " (" + way.name + ")");
            reset();
            Material* red = material(c.name, "unlit", Color(1, 0, 0));
            auto* quad = add("primitive:quad", red, {0, 0, 3});
            quad->outline = way.outlined;
            quad->outlineWidth = 0.0f;
            c.configure(*quad->MaterialInstance());
            render();
            Rgb px = at({0, 0, 3});
            EXPECT_TRUE(c.check(px)) << px.r << " " << px.g << " " << px.b;
            EXPECT_EQ(renderer->Stats().batches, way.batchVertexLimit > 0 ? 1 : 0);
            EXPECT_EQ(renderer->Stats().outlineDrawCalls, way.outlined ? 1 : 0);
        }
    }
}

TEST_F(RenderPixelTest, OutlineRingsTheObjectAndGoesAwayWhenSwitchedOff) {
    camera->backgroundColor = Color(1, 1, 1);
    auto* cube = add("primitive:cube", material("black", "unlit", Color(0, 0, 0)), {0, 0, 5});
    cube->outline = true;
    cube->outlineColor = Color(1, 0, 0);
    cube->outlineWidth = 30.0f;  // 10 px at 640 high
    render();
    // The cube's front face spans x in [-0.5, 0.5] at z = 4.5; screen right is world -X.
    camera->pixelSize = glm::vec2(kWidth, kHeight);
    glm::vec3 edge = camera->WorldToScreenPoint({-0.5f, 0.0f, 4.5f});
    Rgb inside = pixel(int(edge.x) - 4, int(edge.y));
    Rgb ring = pixel(int(edge.x) + 3, int(edge.y));
    Rgb beyond = pixel(int(edge.x) + 20, int(edge.y));
    EXPECT_LT(inside.r, 10);
    EXPECT_GT(ring.r, 240);
    EXPECT_LT(ring.g, 15);
    EXPECT_GT(beyond.g, 245);

    cube->outline = false;
    render();
    Rgb after = pixel(int(edge.x) + 3, int(edge.y));
    EXPECT_GT(after.g, 245) << "no outline after switching it off";
}

// Merging must not change the picture: a lit room with shadows, objects of several materials,
// some outlined in two colours and widths, one outlined object behind another, drawn once with
// everything merged and once with every object on its own. The merged frame takes far fewer
// draws: one for every batch's shadow casters, one ring draw per outline colour and width.
TEST_F(RenderPixelTest, MergedDrawsMakeTheSamePictureAsSeparateDraws) {
    auto build = [&] {
        reset();
        camera->backgroundColor = Color(0.2f, 0.3f, 0.4f);
        camera->object().SetPosition({0, 3, -6});
        camera->object().LookAt({0, 0.5f, 0});
        eng::Object* sun = scene->Create("Sun");
        sun->LookAt(glm::vec3(0.3f, -1, 0.5f));
        sun->Add<eng::Light>()->shadowStrength = 1.0f;
        Material* room = Assets::Get<Material>("materials/test_room");
        add("primitive:cube", room, {0, -0.1f, 0}, {8, 0.2f, 8});
        add("primitive:cube", room, {0, 2, 4}, {8, 4, 0.2f});
        Material* mats[3] = {Assets::Get<Material>("materials/test_wood"), Assets::Get<Material>("materials/test_dark"),
                             material("merge-blue", "lit", Color(0.3f, 0.5f, 1.0f))};
        const char* meshes[2] = {"primitive:cube", "primitive:sphere"};
        for (int i = 0; i < 12; ++i) {
            const glm::vec3 at{float(i % 4) * 1.2f - 1.8f, 0.4f + float(i / 4) * 0.3f, float(i / 4) * 1.1f - 1.0f};
            auto* r = add(meshes[i % 2], mats[i % 3], at, glm::vec3(0.6f),
                          glm::angleAxis(float(i) * 0.4f, glm::normalize(glm::vec3(1, 2, 0.5f))));
            // Every third red and thick, every fourth white and thin; the rest plain.
            if (i % 3 == 0) {
                r->outline = true;
                r->outlineColor = Color(1, 0, 0);
                r->outlineWidth = 24.0f;
            } else if (i % 4 == 1) {
                r->outline = true;
                r->outlineColor = Color(1, 1, 1);
                r->outlineWidth = 10.0f;
            }
            if (i == 5) r->castShadows = false;
        }
    };
    eng::Picture separate;
    int separateDraws = 0;
    eng::Picture merged;
    int mergedDraws = 0, mergedShadowDraws = 0, mergedOutlineDraws = 0;
    for (int limit : {0, 1024}) {
        renderer = std::make_unique<eng::Renderer>(eng::RendererConfig{.batchVertexLimit = limit});
        build();
        render();
        // Twice: the second frame is drawn from the kept stream.
        render();
        (limit == 0 ? separate : merged) = image;
        (limit == 0 ? separateDraws : mergedDraws) = renderer->Stats().drawCalls;
        if (limit > 0) {
            mergedShadowDraws = renderer->Stats().shadowDrawCalls;
            mergedOutlineDraws = renderer->Stats().outlineDrawCalls;
        }
    }
    ASSERT_EQ(separate.rgba.size(), merged.rgba.size());
    long off = 0, ring = 0;
    for (size_t i = 0; i < merged.rgba.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(merged.rgba[i + c]) - int(separate.rgba[i + c])));
        off += worst > 4 ? 1 : 0;
        // Pure red pixels are outline rings (nothing else in the scene is that red).
        ring += merged.rgba[i] > 240 && merged.rgba[i + 1] < 15 && merged.rgba[i + 2] < 15 ? 1 : 0;
    }
    EXPECT_LE(off, long(merged.rgba.size() / 4 / 1000)) << off << " pixels differ";
    EXPECT_GT(ring, 200) << "the red rings are drawn";
    EXPECT_EQ(mergedShadowDraws, 1);
    EXPECT_EQ(mergedOutlineDraws, 2);
    EXPECT_LT(mergedDraws * 3, separateDraws) << mergedDraws << " merged vs " << separateDraws << " separate";
}

TEST_F(RenderPixelTest, ABoxShadowsTheFloorUnderTheSunOnly) {
    camera->object().SetPosition({0, 4, -4});
    camera->object().LookAt({0, 0, 0});
    eng::Object* sun = scene->Create("Sun");
    sun->LookAt(glm::vec3(0, -1, 0.0001f));
    auto* light = sun->Add<eng::Light>();
    light->shadowStrength = 1.0f;
    Material* grey = material("grey", "lit", Color(0.8f, 0.8f, 0.8f));
    add("primitive:cube", grey, {0, -0.05f, 0}, {10, 0.1f, 10});
    add("primitive:cube", grey, {1.5f, 1.0f, 0}, {1, 0.2f, 1});
    render();
    Rgb under = at({1.5f, 0.0f, 0.0f});
    Rgb open = at({-1.5f, 0.0f, 0.0f});
    EXPECT_LT(under.r + 40, open.r) << "shadowed " << under.r << " vs lit " << open.r;

    light->shadows = false;
    render();
    EXPECT_NEAR(at({1.5f, 0.0f, 0.0f}).r, at({-1.5f, 0.0f, 0.0f}).r, 3);
}

TEST_F(RenderPixelTest, RoomShaderPicksTheMapByTheWayTheFaceLooks) {
    Material* room = material("room", "room");
    room->SetTexture("_FrontMap", Assets::Add<eng::Texture>("pixel:red", eng::Texture::Solid(255, 0, 0)));
    room->SetTexture("_SideMap", Assets::Add<eng::Texture>("pixel:green", eng::Texture::Solid(0, 255, 0)));
    room->SetTexture("_TopMap", Assets::Add<eng::Texture>("pixel:blue", eng::Texture::Solid(0, 0, 255)));
    for (float tiling : {0.0f, 1.0f}) {
        SCOPED_TRACE(tiling > 0 ? "world-space tiling" : "mesh uvs");
        room->SetFloat("_Tiling", tiling);
        reset();
        camera->object().SetPosition({2.5f, 3, -3});
        camera->object().LookAt({0, 0, 0});
        add("primitive:cube", room, {0, 0, 0}, {2, 2, 2});
        render();
        Rgb front = at({-0.3f, 0.2f, -1.0f});  // the face looking along -Z, towards the camera
        Rgb side = at({1.0f, 0.2f, -0.3f});    // +X
        Rgb top = at({0.2f, 1.0f, 0.2f});
        EXPECT_GT(front.r, front.g + 40);
        EXPECT_GT(front.r, front.b + 40);
        EXPECT_GT(side.g, side.r + 40);
        EXPECT_GT(side.g, side.b + 40);
        EXPECT_GT(top.b, top.r + 40);
        EXPECT_GT(top.b, top.g + 40);
    }
}

TEST_F(RenderPixelTest, PaletteTexturesKeepTheirFlatColours) {
    Material* m = material("palette", "unlit");
    eng::Texture* palette = Assets::Get<eng::Texture>("textures/palette_test.png");
    m->SetTexture("_BaseMap", palette);
    add("primitive:quad", m, {0, 0, 1.2f}, {2, 2, 1});
    render();
    // Every pixel of the quad is one of the sixteen palette colours (no blends at the seams).
    int checked = 0;
    for (int y = kHeight / 2 - 150; y < kHeight / 2 + 150; y += 3)
        for (int x = kWidth / 2 - 150; x < kWidth / 2 + 150; x += 3) {
            Rgb c = pixel(x, y);
            bool found = false;
            for (size_t i = 0; i < palette->Pixels().size() && !found; i += 4)
                found = std::abs(c.r - palette->Pixels()[i]) <= 3 && std::abs(c.g - palette->Pixels()[i + 1]) <= 3 &&
                        std::abs(c.b - palette->Pixels()[i + 2]) <= 3;
            ASSERT_TRUE(found) << "pixel " << x << "," << y << " = " << c.r << " " << c.g << " " << c.b;
            ++checked;
        }
    EXPECT_GT(checked, 9000);
}

TEST_F(RenderPixelTest, SkinnedMeshIsBentByItsBonesOnTheGpu) {
    eng::Object* chair = scene->Instantiate(*Assets::Get<eng::Template>("meshes/test_chair.gltf"));
    for (eng::Object* c : chair->Children()) c->SetActive(c->name == "Rig");
    // The rig stands at x = 1.5; look at it from in front (from -Z).
    camera->object().SetPosition({1.5f, 1.2f, -4.0f});
    camera->object().LookAt({1.5f, 1.2f, 0.0f});
    render();
    const glm::vec3 upperHalf(1.5f, 1.8f, -0.1f);
    const glm::vec3 bentAside(0.7f, 1.0f, -0.1f);
    EXPECT_GT(at(upperHalf).b, 60) << "the straight bar reaches up to y = 2";
    EXPECT_LT(at(bentAside).b, 5);

    chair->Find("Rig/Bone0/Bone1")->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    render();
    EXPECT_LT(at(upperHalf).b, 5) << "the upper half swung away";
    EXPECT_GT(at(bentAside).b, 60) << "and now lies along -X from its joint";
    EXPECT_EQ(renderer->Stats().batches, 0) << "skinned meshes are drawn on their own";
}

// Many small shards, each its own mesh, sharing a few materials: a few dozen draws at most.
TEST_F(RenderPixelTest, TwoThousandShardsDrawInFiftyCallsOrFewer) {
    camera->object().SetPosition({0, 3, -6});
    camera->object().LookAt({0, 0.5f, 0});
    eng::Object* sun = scene->Create("Sun");
    sun->LookAt(glm::vec3(0.3f, -1, 0.5f));
    sun->Add<eng::Light>();
    Material* room = Assets::Get<Material>("materials/test_room");
    add("primitive:cube", room, {0, -0.1f, 0}, {8, 0.2f, 8});
    add("primitive:cube", room, {0, 2, 4}, {8, 4, 0.2f});
    add("primitive:cube", room, {-4, 2, 0}, {0.2f, 4, 8});
    Material* mats[3] = {Assets::Get<Material>("materials/test_wood"), Assets::Get<Material>("materials/test_dark"),
                         material("glassy", "lit", Color(0.6f, 0.8f, 1.0f))};
    eng::Random::Seed(3);
    std::vector<std::unique_ptr<eng::Mesh>> shards;
    int triangles = 0;
    for (int i = 0; i < 2000; ++i) {
        // A jittered box of 8 to 40 vertices: its own mesh, as every broken piece is.
        auto m = std::make_unique<eng::Mesh>();
        m->name = "shard";
        int rings = 1 + i % 9;
        for (int k = 0; k <= rings; ++k)
            for (int j = 0; j < 4; ++j) {
                float a = float(j) * 1.5708f + eng::Random::Range(-0.2f, 0.2f);
                float y = float(k) / float(rings) * 0.1f;
                m->positions.push_back({std::cos(a) * 0.05f, y, std::sin(a) * 0.05f});
            }
        for (int k = 0; k < rings; ++k)
            for (int j = 0; j < 4; ++j) {
                uint32_t a = uint32_t(k * 4 + j);
                uint32_t b = uint32_t(k * 4 + (j + 1) % 4);
                m->indices.insert(m->indices.end(), {a, a + 4, b, b, a + 4, b + 4});
            }
        m->Finish("shard");
        ASSERT_GE(m->VertexCount(), 8);
        triangles += m->TriangleCount();
        auto* r = add("primitive:cube", mats[i % 3],
                      {eng::Random::Range(-3.5f, 3.5f), eng::Random::Range(0.0f, 1.0f), eng::Random::Range(-3.5f, 3.5f)});
        r->mesh = m.get();
        shards.push_back(std::move(m));
    }
    render();
    const eng::RenderStats& s = renderer->Stats();
    EXPECT_LE(s.drawCalls, 50);
    EXPECT_EQ(s.renderers, 2003);
    // Every shard's triangles are drawn once in the scene pass and once into the shadow map.
    EXPECT_GE(s.triangles, 2 * triangles);
}

TEST_F(RenderPixelTest, ParticlesDrawInOneCallPerMaterialWhateverTheNumberOfSystems) {
    // Forty systems of four materials (soft round or a texture, blended or additive), each a
    // single still particle of its own colour; two blended ones of different systems overlap.
    auto texA = Assets::Add<eng::Texture>("pixel:particleA", eng::Texture::Solid(255, 255, 255));
    auto texB = Assets::Add<eng::Texture>("pixel:particleB", eng::Texture::Solid(255, 255, 255));
    struct Made {
        eng::ParticleSystem* system;
        glm::vec3 at;
        Color color;
    };
    std::vector<Made> made;
    auto system = [&](glm::vec3 at, Color color, eng::Texture* texture, bool additive, float size) {
        eng::Object* o = scene->Create("Effect");
        o->SetPosition(at);
        auto* ps = o->Add<eng::ParticleSystem>();
        ps->playOnAwake = false;
        ps->startSpeed = {0.0f, 0.0f};
        ps->startSize = {size, size};
        ps->sizeOverLife = {1.0f, 1.0f};
        ps->startLifetime = {5.0f, 5.0f};
        ps->startColor = ps->endColor = color;
        ps->texture = texture;
        ps->additive = additive;
        ps->Emit(1);
        made.push_back({ps, at, color});
    };
    eng::Texture* textures[2] = {nullptr, texA};
    for (int i = 0; i < 40; ++i) {
        const glm::vec3 at((i % 8 - 3.5f) * 0.55f, (i / 8 - 2.0f) * 0.55f, 6.0f);
        const Color color(i % 3 == 0 ? 1.0f : 0.2f, i % 3 == 1 ? 1.0f : 0.2f, i % 3 == 2 ? 1.0f : 0.2f);
        system(at, color, textures[(i / 2) % 2], i % 2 == 1, 0.3f);
    }
    // The overlap, of one material: a big red particle behind a small green one whose system has
    // moved away since it emitted (particles live in world space): the order is the particles'.
    system({0.0f, 1.6f, 6.0f}, Color(1, 0, 0), nullptr, false, 0.6f);
    system({0.0f, 1.6f, 5.0f}, Color(0, 1, 0), nullptr, false, 0.3f);
    made.back().system->object().SetPosition({0.0f, 1.6f, 9.0f});
    // And one more material, for a batch of its own.
    system({1.5f, 1.6f, 6.0f}, Color(0, 0, 1), texB, false, 0.3f);
    render();
    const eng::RenderStats& s = renderer->Stats();
    EXPECT_EQ(s.particles, 43);
    EXPECT_EQ(s.particleDrawCalls, 5);  // round blended, round additive, A blended, A additive, B blended
    // Every particle shows in its own colour (additive ones over black look the same).
    for (size_t i = 0; i < 40; ++i) {
        const Rgb c = at(made[i].at);
        EXPECT_NEAR(c.r, 255 * made[i].color.r, 40) << i;
        EXPECT_NEAR(c.g, 255 * made[i].color.g, 40) << i;
        EXPECT_NEAR(c.b, 255 * made[i].color.b, 40) << i;
    }
    const Rgb overlap = at({0.0f, 1.6f, 5.0f});
    EXPECT_GT(overlap.g, 200);
    EXPECT_LT(overlap.r, 60);
    const Rgb blue = at({1.5f, 1.6f, 6.0f});
    EXPECT_GT(blue.b, 200);
}

TEST_F(RenderPixelTest, OverlaysRunInOrderAfterTheScene) {
    add("primitive:quad", material("white", "unlit", Color(1, 1, 1)), {0, 0, 1}, {4, 4, 1});
    std::vector<std::string> calls;
    renderer->AddOverlay([&](int w, int h) {
        calls.push_back("ui " + std::to_string(w) + "x" + std::to_string(h));
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 100, 100);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    });
    renderer->AddOverlay([&](int, int) {
        calls.push_back("menu");
        glEnable(GL_SCISSOR_TEST);
        glScissor(50, 50, 100, 100);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    });
    render();
    EXPECT_EQ(calls, (std::vector<std::string>{"ui 360x640", "menu"}));
    Rgb uiOnly = pixel(20, 20);
    Rgb both = pixel(75, 75);
    Rgb scene3d = pixel(200, 300);
    EXPECT_GT(uiOnly.r, 250);
    EXPECT_GT(both.b, 250);
    EXPECT_LT(both.r, 5) << "the second overlay draws over the first";
    EXPECT_GT(scene3d.g, 250);
}

TEST_F(RenderPixelTest, ScreenshotWritesTheFrameTopRowFirst) {
    renderer->AddOverlay([](int w, int h) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, h - 8, w, 8);  // GL counts rows from the bottom: this is the top of the frame
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    });
    render();
    const auto path = std::filesystem::path(SH_BINARY_DIR) / "golden-out" / "screenshot_test.png";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(renderer->Screenshot(path.string()));
    eng::Picture saved = eng::Picture::LoadPng(path.string());
    ASSERT_EQ(saved.width, kWidth);
    ASSERT_EQ(saved.height, kHeight);
    EXPECT_EQ(saved.rgba, image.rgba);
    EXPECT_EQ(saved.Pixel(10, 0)[1], 255);
    EXPECT_EQ(saved.Pixel(10, 0)[0], 0);
    EXPECT_EQ(saved.Pixel(10, kHeight - 1)[1], 0);
    EXPECT_EQ(saved.Pixel(10, 3)[3], 255);
    EXPECT_FALSE(renderer->Screenshot("/nonexistent-folder/x.png"));
}

// Headless runs: nothing is drawn and no GL is touched, but the components keep working.
TEST(NullRenderer, DrawsNothingButCamerasAndRenderersStillWork) {
    testing_assets::UseRenderTestAssets();
    eng::RendererConfig config;
    config.null = true;
    eng::Renderer renderer(config);
    EXPECT_TRUE(renderer.IsNull());
    int overlayCalls = 0;
    renderer.AddOverlay([&](int, int) { ++overlayCalls; });
    eng::Scene scene;
    eng::Object* camObject = scene.Create("Camera");
    auto* cam = camObject->Add<eng::Camera>();
    cam->pixelSize = {360, 640};
    auto* r = scene.Create("Box")->Add<eng::MeshRenderer>();
    r->mesh = Assets::Get<eng::Mesh>("meshes/test_chair.gltf#Seat");
    r->material = Assets::Get<Material>("materials/test_wood");
    renderer.Render(scene, 360, 640);
    EXPECT_EQ(renderer.Stats().drawCalls, 0);
    EXPECT_EQ(overlayCalls, 0);
    EXPECT_TRUE(renderer.ReadPixels().Empty());
    EXPECT_FALSE(renderer.Screenshot((std::filesystem::path(SH_BINARY_DIR) / "null.png").string()));
    EXPECT_EQ(r->mesh->VertexCount(), 24);
    eng::Ray ray = cam->ScreenPointToRay({180, 320});
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
}

}  // namespace

namespace {

TEST(RendererStart, WithoutACurrentContextIsAClearError) {
    std::string error;
    eng::Window* window = testing_gl::TestWindow(error);
    ASSERT_NE(window, nullptr) << error;
    testing_assets::UseRenderTestAssets();
    SDL_GL_MakeCurrent(window->Native(), nullptr);
    std::string message;
    try {
        eng::Renderer renderer;
    } catch (const eng::AssetError& e) {
        message = e.what();
    }
    SDL_GL_MakeCurrent(window->Native(), window->GlContext());
    EXPECT_NE(message.find("no current OpenGL ES 3 context"), std::string::npos) << message;
}

}  // namespace
