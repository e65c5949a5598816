/*
 * Builds one fixed 3D scene with room, outlines, glass, merged shards and particles, made to look
 * the same on each run. Small helpers register textures and materials under fixed names with the
 * asset store and place meshes as scene objects; the builder then adds the room, the props and two
 * particle systems in turn. Each system is switched on only after it is configured, then stepped
 * by hand for a fixed time, so the picture does not depend on the clock.
 */
#include "GoldenScene.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace testing_scene {

namespace {
using eng::Assets;
using eng::Color;
using eng::Material;

// Floor boards: stripes of two warm tones, smooth-filtered (not a palette).
eng::Texture* boards() {
    std::vector<uint8_t> px;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool dark = (y / 4) % 2 == 1;
            // Boards are four rows high, and the upright seam shifts by 5 texels per board: x = 0,
            // 5, 10 and 15. The seam colour wins over the board tone, so texel (5, 6) on dark
            // board 1 is still 204, 160, 126.
            bool seam = y % 4 == 0 || (x == ((y / 4) * 5) % 16);
            uint8_t r = seam ? 204 : dark ? 224 : 234;
            uint8_t g = seam ? 160 : dark ? 182 : 194;
            uint8_t b = seam ? 126 : dark ? 142 : 154;
            px.insert(px.end(), {r, g, b, 255});
        }
    return Assets::Add<eng::Texture>("golden:boards", eng::Texture::FromPixels(16, 16, px));
}

eng::Texture* solid(const char* name, uint8_t r, uint8_t g, uint8_t b) {
    return Assets::Add<eng::Texture>(name, eng::Texture::Solid(r, g, b));
}

// Ownership moves to the asset store; the returned pointer is for setting properties and sharing,
// not for deleting.
Material* material(const char* name, const char* shader) {
    auto m = std::make_unique<Material>();
    m->shader = shader;
    return Assets::Add<Material>(name, std::move(m));
}

// The default rotation is the identity, since glm's quaternion constructor takes w first. The
// renderer is returned so that callers can set outlines, shadows or a material copy on it.
eng::MeshRenderer* box(eng::Scene& scene, const char* name, const char* mesh, Material* m, glm::vec3 position,
                       glm::vec3 scale, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    eng::Object* o = scene.Create(name);
    o->SetPose(position, rotation);
    o->SetLocalScale(scale);
    auto* r = o->Add<eng::MeshRenderer>();
    r->mesh = Assets::Get<eng::Mesh>(mesh);
    r->material = m;
    return r;
}
}  // namespace

void BuildGoldenScene(eng::Scene& scene) {
    Material* room = material("golden:room", "room");
    room->SetTexture("_TopMap", boards());
    room->SetTexture("_FrontMap", solid("golden:wallpaper", 0xB9, 0xE0, 0xD2));
    room->SetTexture("_SideMap", solid("golden:sidewall", 0xF6, 0xD6, 0xB8));
    room->SetFloat("_Tiling", 1.0f);

    eng::Object* camObject = scene.Create("Camera");
    camObject->SetPosition({0.1f, 3.3f, -5.2f});
    camObject->LookAt({-0.1f, 0.45f, 0.7f});
    auto* cam = camObject->Add<eng::Camera>();
    cam->fieldOfView = 50.0f;
    cam->backgroundColor = Color(0.78f, 0.88f, 0.96f);

    eng::Object* sun = scene.Create("Sun");
    sun->LookAt(glm::vec3(-0.8f, -0.9f, 0.7f));
    auto* light = sun->Add<eng::Light>();
    light->shadowStrength = 0.8f;

    // The room: a floor and two walls, all one material; the shader picks each face's map.
    box(scene, "Floor", "primitive:cube", room, {0, -0.1f, 0.5f}, {7, 0.2f, 7});
    // The walls reach from y = 1.5 - 1.7 = -0.2 up to 3.2 and the floor from -0.2 to 0, so they
    // overlap and leave no gap in the corner.
    box(scene, "BackWall", "primitive:cube", room, {0, 1.5f, 3.1f}, {7, 3.4f, 0.2f});
    box(scene, "SideWall", "primitive:cube", room, {-2.6f, 1.5f, 0.5f}, {0.2f, 3.4f, 7});

    // The palette-textured chair from the glTF test file; its seat is outlined in the extras.
    eng::Object* chair = scene.Instantiate(*Assets::Get<eng::Template>("meshes/test_chair.gltf"), {0.9f, 0.0f, 0.9f},
                                           glm::angleAxis(glm::radians(200.0f), glm::vec3(0, 1, 0)));
    chair->Find("Seat")->Get<eng::MeshRenderer>()->outlineColor = Color(1.0f, 0.85f, 0.2f);

    Material* pink = material("golden:pink", "lit");
    pink->SetColor("_Color", Color(0.98f, 0.55f, 0.62f));
    // The centre sits at half the height, 0.7 / 2 = 0.35, so the ball rests on the floor at y = 0;
    // crates, glass and pillar follow the same rule.
    auto* ball = box(scene, "Ball", "primitive:sphere", pink, {-1.0f, 0.35f, 0.3f}, glm::vec3(0.7f));
    ball->outline = true;
    ball->outlineColor = Color(1.0f, 1.0f, 1.0f);
    ball->outlineWidth = 8.0f;

    // A crate in the middle of its hit flash: its own copy of the shared material glows white.
    Material* crate = material("golden:crate", "lit");
    crate->SetTexture("_BaseMap", Assets::Get<eng::Texture>("textures/palette_test.png"));
    auto* flashing = box(scene, "Crate", "primitive:cube", crate, {-0.2f, 0.25f, 1.7f}, glm::vec3(0.5f),
                         glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    // At the peak of the game's flash: half grey, which the shader lifts towards white.
    flashing->MaterialInstance()->SetColor("_EmissionColor", Color(0.5f, 0.5f, 0.5f));
    // Uses the shared crate material itself, so the glow set on the first crate's copy does not
    // show here.
    box(scene, "Crate2", "primitive:cube", crate, {-1.5f, 0.2f, 1.8f}, glm::vec3(0.4f),
        glm::angleAxis(glm::radians(-15.0f), glm::vec3(0, 1, 0)));

    // Loose shards on the floor: small meshes that the renderer merges into one draw.
    Material* shardMat = material("golden:shards", "lit");
    shardMat->SetColor("_Color", Color(0.55f, 0.75f, 0.95f));
    for (int i = 0; i < 30; ++i) {
        // Each shard turns about 137.5 degrees further than the last, so they scatter instead of
        // lining up in spokes. The radius steps from 0.15 to 0.45 and starts again after seven
        // shards.
        float a = float(i) * 2.39996f;
        float r = 0.15f + 0.05f * float(i % 7);
        glm::vec3 p(0.1f + std::cos(a) * r * 1.6f, 0.04f, -0.9f + std::sin(a) * r);
        // The fixed 1.0 in y keeps the axis from having zero length, which normalize could not
        // handle.
        glm::quat q = glm::angleAxis(a * 1.7f, glm::normalize(glm::vec3(std::sin(a), 1.0f, std::cos(a * 0.5f))));
        box(scene, "Shard", "primitive:cube", shardMat, p, glm::vec3(0.09f + 0.02f * float(i % 3), 0.05f, 0.07f), q);
    }

    Material* glass = material("golden:glass", "lit");
    glass->SetColor("_Color", Color(0.7f, 0.9f, 1.0f));
    glass->SetFloat("_Alpha", 0.45f);
    box(scene, "Glass", "primitive:cylinder", glass, {1.5f, 0.35f, -0.3f}, {0.35f, 0.7f, 0.35f})->castShadows = false;

    Material* stone = material("golden:stone", "lit");
    stone->SetColor("_Color", Color(0.95f, 0.6f, 0.2f));
    stone->SetFloat("_Grayscale", 1.0f);
    box(scene, "Pillar", "primitive:cylinder", stone, {-1.8f, 0.6f, 2.3f}, {0.4f, 1.2f, 0.4f});

    // A puff of soft round particles, deterministic from a fixed seed.
    eng::Random::Seed(1234);
    eng::Object* puffObject = scene.Create("Puff");
    puffObject->SetPosition({-0.2f, 0.55f, 1.7f});
    puffObject->LookAt(glm::vec3(-0.2f, 2.0f, 1.7f));
    // Stays inactive while the settings are made, so the system cannot start with default values.
    puffObject->SetActive(false);
    auto* puff = puffObject->Add<eng::ParticleSystem>();
    puff->emissionRate = 0.0f;
    puff->bursts = {{0.0f, 24}};
    puff->shapeAngle = 60.0f;
    puff->startSpeed = {0.6f, 1.2f};
    puff->startSize = {0.08f, 0.16f};
    puff->startLifetime = {1.0f, 1.5f};
    puff->startColor = Color(1.0f, 0.92f, 0.55f, 1.0f);
    puff->endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    puff->looping = false;
    puffObject->SetActive(true);
    // Twelve steps make 0.2 s, well under the shortest lifetime of 1.0 s, so the puff is caught
    // while its particles are alive.
    for (int i = 0; i < 12; ++i) puff->Simulate(1.0f / 60.0f);

    // Chips of a hit in the broken things' own colours: one system, each emission tinted.
    eng::Object* chipsObject = scene.Create("Chips");
    chipsObject->SetPosition({-0.75f, 0.45f, 1.2f});
    chipsObject->SetActive(false);
    auto* chips = chipsObject->Add<eng::ParticleSystem>();
    // With no rate and no bursts set, the chips come from the two Emit calls below, 16 in all. The
    // random sequence is not seeded again, so whatever the puff draws from it shifts what the
    // chips get.
    chips->emissionRate = 0.0f;
    chips->looping = false;
    chips->shapeAngle = 180.0f;
    chips->startSpeed = {1.0f, 2.0f};
    chips->startSize = {0.08f, 0.12f};
    chips->startLifetime = {1.0f, 1.0f};
    chips->gravityModifier = 0.5f;
    chips->endColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    chipsObject->SetActive(true);
    chips->Emit(8, Color(0.55f, 0.32f, 0.18f, 1.0f));
    chips->Emit(8, Color(0.9f, 0.25f, 0.3f, 1.0f));
    // Nine steps make 0.15 s of the chips' 1.0 s life, enough to spread them out from the hit
    // point.
    for (int i = 0; i < 9; ++i) chips->Simulate(1.0f / 60.0f);
}

}  // namespace testing_scene
