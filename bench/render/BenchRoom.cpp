/*
 * Fills a scene with a repeatable test room: a camera, a sun, a shell of floor and walls,
 * furniture put together from scaled cubes, and as many loose shards as the caller asks for.
 * Textures, materials and painted cubes go into the asset registry under "bench:" names, while the
 * shard meshes belong to a static list that the renderers point into. The shards draw from the
 * shared random generator, seeded at the start of BuildRoom, so adding or reordering a draw
 * changes the shards that come after it.
 */
#include "BenchRoom.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

namespace bench_render {

namespace {
using eng::Assets;
using eng::Color;
using eng::Material;
using eng::Random;

// A 4x4 palette of soft colours, sampled nearest like the game's palette textures.
eng::Texture* palette() {
    const uint8_t colours[16][3] = {
        {0xE8, 0xA8, 0x6A}, {0xC9, 0x7B, 0x4A}, {0x8E, 0x55, 0x34}, {0x5A, 0x36, 0x24},
        {0xF2, 0x6B, 0x5B}, {0xF7, 0xC5, 0x59}, {0x7F, 0xC8, 0xA9}, {0x4A, 0x9B, 0xD6},
        {0x9B, 0xD1, 0x6B}, {0x5E, 0x9E, 0x4F}, {0xB5, 0x8D, 0xD6}, {0xF5, 0xF0, 0xE6},
        {0xD9, 0xD4, 0xCC}, {0xA6, 0xA2, 0x9C}, {0x6B, 0x68, 0x66}, {0x33, 0x31, 0x30},
    };
    std::vector<uint8_t> px;
    for (auto& c : colours) px.insert(px.end(), {c[0], c[1], c[2], 255});
    auto t = eng::Texture::FromPixels(4, 4, px);
    // Blending between texels, or smaller mip levels of a 4x4 image, would mix neighbouring cells
    // and tint a part with colours it was not given.
    t->nearest = true;
    t->mipmaps = false;
    return Assets::Add<eng::Texture>("bench:palette", std::move(t));
}

// Bands of `period` rows, starting with b; the first row of each is darkened as a seam. The period
// must not be zero. With 4 or 8 the 32 rows hold an even number of bands (8 or 4), so the pattern
// carries on unbroken when the texture repeats.
eng::Texture* stripes(const char* name, Color a, Color b, int period) {
    std::vector<uint8_t> px;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool seam = y % period == 0;
            Color c = (y / period) % 2 ? a : b;
            float k = seam ? 0.88f : 1.0f;
            // Channels must lie within 0 to 1, as the cast does not clamp; it cuts off the
            // fraction, so 0.86 becomes 219.
            px.insert(px.end(), {uint8_t(c.r * k * 255), uint8_t(c.g * k * 255), uint8_t(c.b * k * 255), 255});
        }
    return Assets::Add<eng::Texture>(name, eng::Texture::FromPixels(32, 32, px));
}

Material* material(const char* name, const char* shader) {
    auto m = std::make_unique<Material>();
    m->shader = shader;
    return Assets::Add<Material>(name, std::move(m));
}

// A mesh whose every vertex samples one palette cell.
void paint(eng::Mesh& m, int cell) {
    // The half steps aim at the middle of the cell, away from its borders. Cell 6 is column 2, row
    // 1, giving (0.625, 0.375).
    glm::vec2 uv((float(cell % 4) + 0.5f) / 4.0f, (float(cell / 4) + 0.5f) / 4.0f);
    m.uvs.assign(m.positions.size(), uv);
}

// One mesh per palette cell, made on first use and then found again by name, so parts of the same
// colour share it. The primitive is copied because the shell draws with the original, whose uvs
// must stay as they are.
eng::Mesh* paintedCube(int cell) {
    std::string name = "bench:cube" + std::to_string(cell);
    if (eng::Mesh* m = Assets::Find<eng::Mesh>(name)) return m;
    auto m = std::make_unique<eng::Mesh>();
    eng::Mesh* cube = Assets::Get<eng::Mesh>("primitive:cube");
    m->positions = cube->positions;
    m->normals = cube->normals;
    m->indices = cube->indices;
    // Needs the positions in place, since it makes one uv for each of them.
    paint(*m, cell);
    m->Finish(name);
    return Assets::Add<eng::Mesh>(name, std::move(m));
}

// The scale sits on the part and not on the furniture root, so the offsets of its sibling parts
// stay unscaled.
eng::Object* part(eng::Scene& scene, eng::Object* parent, Material* mat, int cell, glm::vec3 p, glm::vec3 s) {
    eng::Object* o = scene.Create("Part", parent);
    o->SetLocalPosition(p);
    o->SetLocalScale(s);
    auto* r = o->Add<eng::MeshRenderer>();
    r->mesh = paintedCube(cell);
    r->material = mat;
    return o;
}

eng::Object* furniture(eng::Scene& scene, const char* name, glm::vec3 at, float yaw) {
    eng::Object* o = scene.Create(name);
    o->SetPose(at, glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    return o;
}

// A small convex piece: a tetrahedron, a wedge or a box, jittered, flat-shaded.
std::unique_ptr<eng::Mesh> shardMesh(int kind, float size) {
    auto m = std::make_unique<eng::Mesh>();
    // Each call draws a new number, so even the coordinates of one corner vary independently.
    auto j = [&] { return Random::Range(0.7f, 1.3f) * size; };
    if (kind == 0) {
        m->positions = {{j(), 0, 0}, {-j() * 0.5f, 0, j() * 0.8f}, {-j() * 0.5f, 0, -j() * 0.8f}, {0, j(), 0}};
        m->indices = {0, 2, 1, 0, 1, 3, 1, 2, 3, 2, 0, 3};
    } else if (kind == 1) {
        // Drawn once and used for the three upper corners, which keeps the top parallel to the
        // base.
        float h = j() * 0.5f;
        glm::vec3 a(j(), 0, 0), b(-j() * 0.5f, 0, j() * 0.8f), c(-j() * 0.5f, 0, -j() * 0.8f);
        m->positions = {a, b, c, a + glm::vec3(0, h, 0), b + glm::vec3(0, h, 0), c + glm::vec3(0, h, 0)};
        m->indices = {0, 2, 1, 3, 4, 5, 0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4, 2, 0, 3, 2, 3, 5};
    } else {
        // Corner i takes its sides from its bits: 1 for x, 2 for y, 4 for z, so corner 5 is (+x,
        // 0, +z). Height gets no jitter per corner, which leaves the underside flat at 0.
        float x = j() * 0.6f, y = j() * 0.3f, z = j() * 0.5f;
        for (int i = 0; i < 8; ++i)
            m->positions.push_back({(i & 1 ? x : -x) * Random::Range(0.8f, 1.0f), (i & 2 ? y : 0.0f),
                                    (i & 4 ? z : -z) * Random::Range(0.8f, 1.0f)});
        m->indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    }
    // Convex: every face must look away from the middle.
    glm::vec3 mid(0.0f);
    for (const glm::vec3& p : m->positions) mid += p / float(m->positions.size());
    // A face whose normal points towards the middle is turned round by swapping two indices. The
    // tetrahedron's base 0, 2, 1 is one: its normal points up while the face lies below the
    // middle, so it becomes 0, 1, 2.
    for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
        glm::vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]], c = m->positions[m->indices[i + 2]];
        if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - mid) < 0.0f) std::swap(m->indices[i + 1], m->indices[i + 2]);
    }
    m->Finish("bench:shard");
    return m;
}

// Owns the shard meshes beyond the end of BuildRoom. Growing the vector moves the unique_ptrs but
// not the meshes, so pointers already handed to renderers stay valid.
std::vector<std::unique_ptr<eng::Mesh>>& shardMeshes() {
    static std::vector<std::unique_ptr<eng::Mesh>> meshes;
    return meshes;
}
}  // namespace

void BuildRoom(eng::Scene& scene, int shards) {
    Random::Seed(42);
    eng::Texture* pal = palette();

    Material* room = material("bench:room", "room");
    room->SetTexture("_TopMap", stripes("bench:floor", Color(0.86f, 0.7f, 0.52f), Color(0.82f, 0.66f, 0.49f), 4));
    room->SetTexture("_FrontMap", stripes("bench:wallpaper", Color(0.74f, 0.88f, 0.84f), Color(0.78f, 0.91f, 0.87f), 8));
    room->SetTexture("_SideMap", stripes("bench:side", Color(0.97f, 0.86f, 0.76f), Color(0.95f, 0.83f, 0.72f), 8));
    room->SetFloat("_Tiling", 0.5f);

    eng::Object* cam = scene.Create("Camera");
    cam->SetPosition({1.4f, 5.2f, -4.9f});
    cam->LookAt({-0.5f, 0.3f, 1.5f});
    auto* camera = cam->Add<eng::Camera>();
    camera->fieldOfView = 55.0f;
    camera->backgroundColor = Color(0.78f, 0.88f, 0.96f);

    eng::Object* sun = scene.Create("Sun");
    // The sun is given no position, so the target point seen from the origin serves as the light's
    // direction.
    sun->LookAt(glm::vec3(-0.6f, -1.0f, 0.5f));
    sun->Add<eng::Light>()->shadowStrength = 0.75f;

    auto shell = [&](glm::vec3 p, glm::vec3 s) {
        eng::Object* o = scene.Create("Shell");
        o->SetPosition(p);
        o->SetLocalScale(s);
        auto* r = o->Add<eng::MeshRenderer>();
        r->mesh = Assets::Get<eng::Mesh>("primitive:cube");
        r->material = room;
    };
    // The floor's top lies at y = 0, and the walls run from -0.2 to 3.7. The side at z = -4 has no
    // wall, because the camera looks in from there.
    shell({0, -0.1f, 0.5f}, {9, 0.2f, 9});
    shell({0, 1.75f, 5.0f}, {9, 3.9f, 0.2f});
    shell({-4.5f, 1.75f, 0.5f}, {0.2f, 3.9f, 9});
    shell({4.5f, 1.75f, 0.5f}, {0.2f, 3.9f, 9});

    // One material serves all the furniture; the colours differ only through the uvs of the
    // painted cubes.
    Material* wood = material("bench:wood", "lit");
    wood->SetTexture("_BaseMap", pal);
    // The sofa, a bed, a table with chairs, shelves, a lamp.
    eng::Object* sofa = furniture(scene, "Sofa", {-2.2f, 0, 3.6f}, 0);
    part(scene, sofa, wood, 4, {0, 0.25f, 0}, {2.2f, 0.5f, 0.9f});
    part(scene, sofa, wood, 4, {0, 0.7f, 0.35f}, {2.2f, 0.6f, 0.2f});
    part(scene, sofa, wood, 6, {-1.0f, 0.5f, 0}, {0.25f, 0.5f, 0.9f});
    part(scene, sofa, wood, 6, {1.0f, 0.5f, 0}, {0.25f, 0.5f, 0.9f});
    eng::Object* table = furniture(scene, "Table", {0.6f, 0, 1.6f}, 15);
    part(scene, table, wood, 1, {0, 0.72f, 0}, {1.6f, 0.08f, 0.9f});
    for (float x : {-0.7f, 0.7f})
        for (float z : {-0.35f, 0.35f}) part(scene, table, wood, 2, {x, 0.36f, z}, {0.08f, 0.72f, 0.08f});
    for (int c = 0; c < 2; ++c) {
        eng::Object* chair = furniture(scene, "Chair", {0.6f + (c ? 1.3f : -1.3f), 0, 1.6f}, c ? -75.0f : 95.0f);
        part(scene, chair, wood, 5, {0, 0.45f, 0}, {0.5f, 0.07f, 0.5f});
        part(scene, chair, wood, 0, {0, 0.8f, 0.22f}, {0.5f, 0.6f, 0.06f});
        for (float x : {-0.2f, 0.2f})
            for (float z : {-0.2f, 0.2f}) part(scene, chair, wood, 2, {x, 0.22f, z}, {0.06f, 0.45f, 0.06f});
    }
    eng::Object* shelf = furniture(scene, "Shelf", {3.6f, 0, 3.2f}, -90);
    part(scene, shelf, wood, 2, {0, 1.0f, 0}, {1.4f, 2.0f, 0.08f});
    for (int s = 0; s < 4; ++s) part(scene, shelf, wood, 1, {0, 0.2f + 0.55f * float(s), -0.18f}, {1.4f, 0.05f, 0.4f});
    // Eight books 0.15 apart and 0.1 wide, in cells 4 to 9 and then 4 and 5 again.
    for (int b = 0; b < 8; ++b)
        part(scene, shelf, wood, 4 + b % 6, {-0.55f + 0.15f * float(b), 0.95f, -0.2f}, {0.1f, 0.28f, 0.25f});
    eng::Object* bed = furniture(scene, "Bed", {-3.0f, 0, -0.4f}, 90);
    part(scene, bed, wood, 1, {0, 0.25f, 0}, {1.6f, 0.5f, 2.2f});
    part(scene, bed, wood, 11, {0, 0.55f, 0.05f}, {1.5f, 0.12f, 2.1f});
    part(scene, bed, wood, 7, {0, 0.62f, 0.4f}, {1.5f, 0.06f, 1.3f});
    part(scene, bed, wood, 11, {0, 0.68f, -0.8f}, {0.9f, 0.14f, 0.4f});
    eng::Object* lamp = furniture(scene, "Lamp", {2.8f, 0, -0.6f}, 0);
    part(scene, lamp, wood, 15, {0, 0.75f, 0}, {0.06f, 1.5f, 0.06f});
    part(scene, lamp, wood, 5, {0, 1.55f, 0}, {0.45f, 0.3f, 0.45f});
    // What is still whole wears the outline the game switches on near the end of a level.
    for (eng::Object* whole : {sofa, lamp})
        for (eng::Object* p : whole->Children()) {
            // The children of both pieces were made by part(), so each has a renderer.
            auto* r = p->Get<eng::MeshRenderer>();
            r->outline = true;
            r->outlineColor = Color(1.0f, 1.0f, 1.0f);
        }

    // The shards: heaps where things broke, spread over the floor, four shared materials.
    Material* shardMats[4] = {material("bench:shardWood", "lit"), material("bench:shardBlue", "lit"),
                              material("bench:shardGreen", "lit"), material("bench:shardPink", "lit")};
    shardMats[0]->SetColor("_Color", Color(0.9f, 0.62f, 0.4f));
    shardMats[1]->SetColor("_Color", Color(0.55f, 0.75f, 0.95f));
    shardMats[2]->SetColor("_Color", Color(0.62f, 0.85f, 0.55f));
    shardMats[3]->SetColor("_Color", Color(0.98f, 0.62f, 0.66f));
    const glm::vec2 heaps[] = {{0.2f, -1.2f}, {-1.8f, 1.4f}, {2.0f, 0.2f}, {0.8f, 3.4f}, {-0.8f, -0.2f}, {2.8f, 2.2f}};
    auto& meshes = shardMeshes();
    // Destroys the meshes of an earlier call, so a room built before must no longer be drawn by
    // then.
    meshes.clear();
    for (int i = 0; i < shards; ++i) {
        const glm::vec2 heap = heaps[i % 6];
        // The square root spreads shards evenly over the disc: a draw of 0.25 gives half the full
        // radius, and the inner half holds a quarter of the area. Without it they would crowd the
        // centre.
        float r = std::sqrt(Random::Value()) * 1.3f;
        float a = Random::Range(0.0f, 6.2832f);
        // Heaps repeat every 6 and kinds every 3, so a heap holds a single kind: heaps 0 and 3 get
        // tetrahedra, 1 and 4 wedges, 2 and 5 boxes.
        meshes.push_back(shardMesh(i % 3, Random::Range(0.05f, 0.12f)));
        eng::Object* o = scene.Create("Shard");
        // The heap is up to 0.25 high at its centre and thins out to the floor at r = 1.25; the
        // max keeps shards further out from sinking below it.
        float lift = std::max(0.0f, 0.25f - r * 0.2f) * Random::Value();
        o->SetPose({heap.x + std::cos(a) * r, lift, heap.y + std::sin(a) * r},
                   glm::angleAxis(Random::Range(0.0f, 6.28f), glm::normalize(glm::vec3(Random::Range(-0.3f, 0.3f), 1.0f,
                                                                                      Random::Range(-0.3f, 0.3f)))));
        auto* mr = o->Add<eng::MeshRenderer>();
        mr->mesh = meshes.back().get();
        // Dividing by 6 changes the material once per round of the heaps, so each heap goes
        // through all four. With i % 4 a heap would only ever get two of them.
        mr->material = shardMats[(i / 6) % 4];
    }
}

}  // namespace bench_render
