// The look of a smash: the broken thing's colour read from its palette texels, a shake of the
// picture only (the view's object and the aim ray stay put), coin pops, and loose shards that
// leave physics when small or stuck high up.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Text.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/SmashEffects.h"
#include "tests/game/boom/BoomFixture.h"

namespace {

class SmashEffectsTest : public BoomFixture {
protected:
    void SetUp() override {
        BoomFixture::SetUp();
        eng::Input::SetScreenSize({1080.0f, 1920.0f});
        view = scene.Create("View");
        view->SetPosition({0.0f, 1.6f, -3.0f});
        camera = view->Add<eng::Camera>();
        // The room's light, which a blast flashes (the play scene's own, or one made here).
        light = scene.FindFirst<eng::Light>();
        if (!light) light = scene.Create("Sun")->Add<eng::Light>();
        eng::Object* fx = scene.Create("Effects");
        for (int i = 0; i < 2; ++i) {
            eng::Object* pop = scene.Create("Pop" + std::to_string(i));
            pop->Add<eng::RectNode>();
            pop->Add<eng::Text>();
            pops.push_back(pop);
        }
        effects = fx->Add<SmashEffects>();
        effects->coinPops = pops;
        Run(1);
    }

    // A mesh of one triangle per uv, of the given areas (right triangles with legs sqrt(2 area)).
    std::unique_ptr<eng::Mesh> triangles(const std::vector<std::pair<glm::vec2, float>>& faces) {
        auto mesh = std::make_unique<eng::Mesh>();
        for (const auto& [uv, area] : faces) {
            const float leg = std::sqrt(2.0f * area);
            const uint32_t base = uint32_t(mesh->positions.size());
            mesh->positions.insert(mesh->positions.end(), {{0, 0, 0}, {leg, 0, 0}, {0, leg, 0}});
            mesh->uvs.insert(mesh->uvs.end(), {uv, uv, uv});
            mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2});
        }
        mesh->Finish("test");
        return mesh;
    }

    // A loose shard of a cube mesh `side` metres wide at `at`, as a break leaves it.
    eng::RigidBody* shard(const std::string& name, float side, const glm::vec3& at) {
        eng::RigidBody* body = looseBody(name, 10, at, side * 0.5f);
        body->object().SetLocalScale(glm::vec3(side));
        auto* r = body->object().Add<eng::MeshRenderer>();
        r->mesh = cube.get();
        return body;
    }

    // A one-shot emitter of the effects, every particle exactly 1 m wide at birth.
    eng::ParticleSystem* emitter(const std::string& name) {
        eng::Object* o = scene.Create(name);
        o->SetActive(false);
        auto* ps = o->Add<eng::ParticleSystem>();
        ps->playOnAwake = false;
        ps->looping = false;
        ps->emissionRate = 0.0f;
        ps->startSize = {1.0f, 1.0f};
        ps->startLifetime = {3.0f, 3.0f};
        o->SetActive(true);
        return ps;
    }
    static float meanSize(const eng::ParticleSystem* ps) {
        float sum = 0.0f;
        for (const eng::Particle& p : ps->Particles()) sum += p.size;
        return ps->Particles().empty() ? 0.0f : sum / float(ps->Particles().size());
    }

    eng::Light* light = nullptr;
    eng::Object* view = nullptr;
    eng::Camera* camera = nullptr;
    SmashEffects* effects = nullptr;
    std::vector<eng::Object*> pops;
    std::unique_ptr<eng::Mesh> cube = eng::Primitives::Cube();
};

TEST_F(SmashEffectsTest, ColourIsTheAreaWeightedPaletteTexelsUnderTheMesh) {
    // Rows from the top: red, green / blue, white. Texture v runs down from the top row.
    auto texture = eng::Texture::FromPixels(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    eng::Material* material = MakeMaterial("fx/palette");
    material->SetTexture("_BaseMap", texture.get());
    material->SetColor("_Color", eng::Color(1, 1, 1, 1));
    eng::MeshRenderer* r = scene.Create("Thing")->Add<eng::MeshRenderer>();
    r->material = material;
    struct Case {
        const char* what;
        std::vector<std::pair<glm::vec2, float>> faces;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {"top left is red", {{{0.25f, 0.25f}, 1.0f}}, {1, 0, 0}},
        {"bottom left is blue", {{{0.25f, 0.75f}, 1.0f}}, {0, 0, 1}},
        {"a quarter green, three quarters white", {{{0.75f, 0.25f}, 1.0f}, {{0.75f, 0.75f}, 3.0f}}, {0.75f, 1, 0.75f}},
    };
    for (const Case& c : cases) {
        auto mesh = triangles(c.faces);
        r->mesh = mesh.get();
        const glm::vec4 colour = SmashEffects::ColourOf(r);
        EXPECT_NEAR(colour.r, c.expected.r, 0.01f) << c.what;
        EXPECT_NEAR(colour.g, c.expected.g, 0.01f) << c.what;
        EXPECT_NEAR(colour.b, c.expected.b, 0.01f) << c.what;
    }
    // The material's tint multiplies the texels.
    material->SetColor("_Color", eng::Color(0.5f, 1, 1, 1));
    auto red = triangles({{{0.25f, 0.25f}, 1.0f}});
    r->mesh = red.get();
    EXPECT_NEAR(SmashEffects::ColourOf(r).r, 0.5f, 0.01f);
    r->mesh = nullptr;
}

// The chips of a break take the broken thing's colour. Each kind of mesh under a texture is
// worked out once and kept, so the kept colour must follow the mesh when it changes and tell
// another texture apart: pieces broken one after the other, each against the colour it shows.
TEST_F(SmashEffectsTest, BreakChipsFollowTheMeshAndTextureTheyAreTakenFrom) {
    auto palette = eng::Texture::FromPixels(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    auto green = eng::Texture::FromPixels(1, 1, {0, 255, 0, 255});
    eng::Material* onPalette = MakeMaterial("fx/chips-palette");
    onPalette->SetTexture("_BaseMap", palette.get());
    eng::Material* onGreen = MakeMaterial("fx/chips-green");
    onGreen->SetTexture("_BaseMap", green.get());
    effects->chips = emitter("Chips");
    effects->chips->maxParticles = 10000;
    auto red = triangles({{{0.25f, 0.25f}, 1.0f}});

    struct Case {
        const char* what;
        eng::Material* material;
        glm::vec2 uv;  // where the mesh's face is moved to before the break (none when negative)
        glm::vec3 expected;
    };
    const Case cases[] = {
        {"red face", onPalette, {-1, -1}, {1, 0, 0}},
        {"the same mesh again", onPalette, {-1, -1}, {1, 0, 0}},
        {"the same mesh under another texture", onGreen, {-1, -1}, {0, 1, 0}},
        {"the mesh moved onto the blue texel", onPalette, {0.25f, 0.75f}, {0, 0, 1}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.uv.x >= 0.0f) {
            for (glm::vec2& uv : red->uvs) uv = c.uv;
            red->MarkChanged();
        }
        Piece p;
        p.name = "Piece" + std::to_string(n);
        p.at = {2.0f * float(n++), 0.5f, 0};
        Breakable* b = single(p);
        auto* r = b->object().Add<eng::MeshRenderer>();
        r->mesh = red.get();
        r->material = c.material;
        b->meshRenderer = r;
        effects->chips->Clear();
        b->KillSelf();
        ASSERT_FALSE(effects->chips->Particles().empty());
        // The first emission is the plain colour; the lighter splinters come after it.
        const eng::Color tint = effects->chips->Particles().front().tint;
        EXPECT_NEAR(tint.r, c.expected.r, 0.01f);
        EXPECT_NEAR(tint.g, c.expected.g, 0.01f);
        EXPECT_NEAR(tint.b, c.expected.b, 0.01f);
        b->meshRenderer = nullptr;
    }
}

TEST_F(SmashEffectsTest, AWeaponHitShakesThePictureByItsImpulseButNeverTheViewOrTheAim) {
    Piece p;
    p.name = "Vase";
    p.hitpoints = 1000.0f;
    p.at = {0.0f, 1.0f, 2.0f};
    Breakable* vase = single(p);
    const glm::vec3 position = view->Position();
    const eng::Ray before = camera->ScreenPointToRay({540.0f, 900.0f});

    float last = 0.0f;
    for (float impulse : {0.3f, 2.0f, 10.0f, 40.0f}) {
        SmashEffects::Hit(*vase, p.at, {0, 0, -1}, impulse);
        const float trauma = effects->Trauma();
        if (impulse < 0.5f) EXPECT_EQ(trauma, 0.0f) << "a graze does not shake";
        else EXPECT_GT(trauma, last) << "impulse " << impulse;
        last = trauma;
        Run(1);
    }
    EXPECT_GT(glm::length(camera->viewShakeOffset) + glm::length(camera->viewShakeTilt), 0.0f);
    EXPECT_EQ(view->Position(), position) << "the view's object never moves";
    const eng::Ray during = camera->ScreenPointToRay({540.0f, 900.0f});
    EXPECT_EQ(during.origin, before.origin);
    EXPECT_EQ(during.direction, before.direction) << "taps aim through the steady view";
    EXPECT_NE(camera->RenderViewMatrix(), camera->ViewMatrix()) << "the picture is shaken";

    Run(90);
    EXPECT_EQ(effects->Trauma(), 0.0f);
    EXPECT_EQ(camera->RenderViewMatrix(), camera->ViewMatrix()) << "the shake dies away";

    // A contact that is not a weapon's (the fixture's contacts have no other body) shakes nothing.
    hit(vase->object(), 50.0f);
    EXPECT_EQ(effects->Trauma(), 0.0f);
}

TEST_F(SmashEffectsTest, ABlastFlaresAtOnceSmokesAfterwardsReadsFromAfarAndLightsTheRoomForAMoment) {
    effects->fireball = emitter("Fireball");
    effects->blastCore = emitter("BlastCore");
    effects->smoke = emitter("Smoke");
    const eng::Color baseColour = light->color;
    const float baseIntensity = light->intensity, baseAmbient = light->ambientIntensity;

    // The view stands at (0, 1.6, -3); the flame rises 0.7 m over an ordinary blast's centre.
    struct Case {
        const char* what;
        glm::vec3 centre;
        float radius;
        float flameSize;  // metres at birth: the blast's own scale times the reach from afar
    };
    const Case cases[] = {
        {"near the view", {0.0f, 0.9f, -1.0f}, 2.5f, 1.0f},
        {"across the room", {0.0f, 0.9f, 4.0f}, 2.5f, std::sqrt(2.0f)},
        {"far away: the reach has a limit", {0.0f, 0.9f, 11.0f}, 2.5f, 1.45f},
        {"a small blast near the view", {0.0f, 0.9f, -1.0f}, 1.0f, 0.75f},
    };
    for (const Case& c : cases) {
        for (eng::ParticleSystem* ps : {effects->fireball, effects->blastCore, effects->smoke}) ps->Clear();
        SmashEffects::Explosion(c.centre, c.radius);
        EXPECT_GT(effects->fireball->ParticleCount(), 0) << c.what;
        EXPECT_GT(effects->blastCore->ParticleCount(), 0) << c.what;
        EXPECT_NEAR(meanSize(effects->fireball), c.flameSize, 1e-3f) << c.what;
        const int firstSmoke = effects->smoke->ParticleCount();
        EXPECT_GT(firstSmoke, 0) << c.what;
        Run(1);
        EXPECT_GT(light->intensity, baseIntensity) << c.what;
        EXPECT_LT(light->color.b, baseColour.b) << c.what << ": the flash is warm";
        Run(11);  // 0.2 s: the second puff has rolled out of the flame
        EXPECT_GT(effects->smoke->ParticleCount(), firstSmoke) << c.what;
        Run(60);
        EXPECT_EQ(light->intensity, baseIntensity) << c.what << ": the light comes back as it was";
        EXPECT_EQ(light->ambientIntensity, baseAmbient) << c.what;
        EXPECT_EQ(light->color.r, baseColour.r) << c.what;
        EXPECT_EQ(light->color.b, baseColour.b) << c.what;
        EXPECT_GT(effects->smoke->ParticleCount(), 0) << c.what << ": smoke hangs on after the flash";
    }
}

TEST_F(SmashEffectsTest, ABrokenObjectPopsTheCoinsItPaidAndThePopGoes) {
    Piece p;
    p.name = "Lamp";
    p.at = {0.3f, 1.0f, 2.0f};
    Breakable* lamp = single(p);
    SmashEffects::Broken(*lamp, 0);
    Run(1);
    for (eng::Object* pop : pops) EXPECT_FALSE(pop->ActiveSelf()) << "nothing paid, nothing pops";

    SmashEffects::Broken(*lamp, 3);
    Run(1);
    ASSERT_TRUE(pops[0]->ActiveSelf());
    EXPECT_EQ(pops[0]->Get<eng::Text>()->text, "+3");
    const glm::vec2 start = pops[0]->Get<eng::RectNode>()->anchoredPosition;
    Run(30);
    const glm::vec2 later = pops[0]->Get<eng::RectNode>()->anchoredPosition;
    EXPECT_GT(later.y, start.y) << "it rises towards the coin display";
    EXPECT_GT(later.x, start.x) << "which sits in the top right corner";
    Run(40);
    EXPECT_FALSE(pops[0]->ActiveSelf()) << "gone within a second";
}

TEST_F(SmashEffectsTest, SmallShardsAndShardsStuckHighLeavePhysicsAndShrinkAway) {
    Piece p;
    p.name = "Shelf";
    p.shards = 0;
    Breakable* shelf = single(p);
    eng::RigidBody* chip = shard("Chip", 0.06f, {0.0f, 0.2f, 0.0f});
    eng::RigidBody* slab = shard("Slab", 0.5f, {2.0f, 0.2f, 0.0f});
    eng::RigidBody* stuck = shard("Stuck", 0.5f, {4.0f, effects->ceilingHeight + 0.2f, 0.0f});
    shelf->shards = {chip, slab, stuck};
    SmashEffects::Broken(*shelf, 0);
    EXPECT_EQ(effects->TrackedShards(), 3);

    Run(int(60 * (effects->shardFadeAfter - 1.0f)));
    EXPECT_TRUE(chip->object().ActiveSelf()) << "a small piece lies a while first";
    EXPECT_FALSE(stuck->object().ActiveSelf()) << "a piece resting up at the ceiling is taken away";
    Run(int(60 * (1.0f + effects->shardShrinkTime + 0.2f)));
    EXPECT_FALSE(chip->object().ActiveSelf()) << "then it shrinks away and leaves physics";
    EXPECT_TRUE(slab->object().ActiveSelf()) << "big pieces stay";
    EXPECT_EQ(slab->object().LocalScale(), glm::vec3(0.5f));
    EXPECT_EQ(effects->TrackedShards(), 1);
}

}  // namespace
