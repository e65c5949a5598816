/*
 * Checks how materials and textures load, how renderers share or copy a material, and how load
 * errors read. Each fixture test first selects the render test assets, then works mostly on assets
 * fetched by name. Pointers are compared as well as values, because fetching the same name again
 * must give the same object. That sharing also means a test that changes a fetched material has to
 * set it back.
 */
#include <gtest/gtest.h>

#include "TestAssets.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

namespace {

using eng::Assets;
using eng::Color;
using eng::Material;

class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override { testing_assets::UseRenderTestAssets(); }
};

TEST_F(MaterialTest, LoadsShaderTexturesColoursAndFloatsFromJson) {
    Material* wood = Assets::Get<Material>("materials/test_wood");
    EXPECT_EQ(wood->shader, "lit");
    eng::Texture* palette = Assets::Get<eng::Texture>("textures/palette_test.png");
    EXPECT_EQ(wood->GetTexture("_BaseMap"), palette);
    EXPECT_TRUE(wood->HasProperty("_Grayscale"));
    EXPECT_FALSE(wood->HasProperty("_Alpha"));
    // The second argument is the fallback for a property the file does not set, so getting 1.0
    // back fits _Alpha being absent rather than zero.
    EXPECT_EQ(wood->GetFloat("_Alpha", 1.0f), 1.0f);

    Material* dark = Assets::Get<Material>("materials/test_dark");
    Color c = dark->GetColor("_Color");
    // Colour bytes become floats by dividing by 255: 0xb0 is 176, giving about 0.690.
    EXPECT_NEAR(c.r, 0xb0 / 255.0f, 1e-6f);
    EXPECT_NEAR(c.g, 0xa0 / 255.0f, 1e-6f);
    EXPECT_NEAR(c.b, 0x90 / 255.0f, 1e-6f);

    Material* room = Assets::Get<Material>("materials/test_room");
    EXPECT_EQ(room->shader, "room");
    for (const char* map : {"_FrontMap", "_SideMap", "_TopMap"}) EXPECT_EQ(room->GetTexture(map), palette) << map;
}

TEST_F(MaterialTest, PaletteTexturesAreSampledNearestAndOthersSmoothly) {
    eng::Texture* palette = Assets::Get<eng::Texture>("textures/palette_test.png");
    EXPECT_EQ(palette->width, 4);
    EXPECT_EQ(palette->height, 4);
    // Blending neighbouring palette cells would give colours that are in neither, hence nearest
    // sampling and no mipmaps.
    EXPECT_TRUE(palette->nearest);
    EXPECT_FALSE(palette->mipmaps);
    // Rows from the top: the first texel is the top-left palette cell (0xE8A86A).
    EXPECT_EQ(palette->Pixels()[0], 0xE8);
    EXPECT_EQ(palette->Pixels()[1], 0xA8);
    EXPECT_EQ(palette->Pixels()[2], 0x6A);
    EXPECT_EQ(palette->Pixels()[3], 0xFF);
    auto plain = eng::Texture::FromPixels(2, 2, std::vector<uint8_t>(16, 200));
    EXPECT_FALSE(plain->nearest);
    EXPECT_TRUE(plain->mipmaps);
}

TEST_F(MaterialTest, SharedMaterialChangesShowOnEveryUserButCopiesBelongToOne) {
    eng::Scene scene;
    Material* shared = Assets::Get<Material>("materials/test_wood");
    auto* a = scene.Create("A")->Add<eng::MeshRenderer>();
    auto* b = scene.Create("B")->Add<eng::MeshRenderer>();
    a->material = shared;
    b->material = shared;

    // Both renderers hold the same pointer, so one change reaches both without telling either.
    shared->SetColor("_EmissionColor", Color(0.2f, 0.0f, 0.0f));
    EXPECT_EQ(a->material->GetColor("_EmissionColor"), Color(0.2f, 0.0f, 0.0f));
    EXPECT_EQ(b->material->GetColor("_EmissionColor"), Color(0.2f, 0.0f, 0.0f));

    Material* copy = a->MaterialInstance();
    ASSERT_NE(copy, shared);
    EXPECT_EQ(a->material, copy);
    EXPECT_TRUE(a->HasMaterialInstance());
    EXPECT_FALSE(b->HasMaterialInstance());
    EXPECT_EQ(a->SharedMaterial(), shared);
    EXPECT_EQ(a->MaterialInstance(), copy) << "a second call must not copy again";
    // The copy starts as the shared material was...
    EXPECT_EQ(copy->shader, shared->shader);
    EXPECT_EQ(copy->GetTexture("_BaseMap"), shared->GetTexture("_BaseMap"));
    EXPECT_EQ(copy->GetColor("_EmissionColor"), Color(0.2f, 0.0f, 0.0f));
    // ...and from then on they go separate ways.
    copy->SetColor("_EmissionColor", Color(1, 1, 1));
    copy->SetFloat("_Alpha", 0.5f);
    EXPECT_EQ(shared->GetColor("_EmissionColor"), Color(0.2f, 0.0f, 0.0f));
    // This renderer still points at the shared material, which has no _Alpha, so the fallback
    // comes back.
    EXPECT_EQ(b->material->GetFloat("_Alpha", 1.0f), 1.0f);
    EXPECT_TRUE(copy->Transparent());
    EXPECT_FALSE(shared->Transparent());
    shared->SetFloat("_Grayscale", 1.0f);
    // Separation holds in this direction too: the copy keeps the value it started with.
    EXPECT_EQ(copy->GetFloat("_Grayscale"), 0.0f);

    // Pointing the renderer at another shared material and asking again copies that one.
    Material* dark = Assets::Get<Material>("materials/test_dark");
    a->material = dark;
    // A plain assignment to the field is enough to end the instance; no setter has to be called.
    EXPECT_FALSE(a->HasMaterialInstance());
    Material* darkCopy = a->MaterialInstance();
    EXPECT_NE(darkCopy, dark);
    EXPECT_EQ(darkCopy->GetColor("_Color"), dark->GetColor("_Color"));
    a->SetSharedMaterial(shared);
    EXPECT_EQ(a->material, shared);
    EXPECT_FALSE(a->HasMaterialInstance());
    // The asset store can hand this same material to later tests, so the two values changed here
    // are set back.
    shared->SetColor("_EmissionColor", Color(0, 0, 0));
    shared->SetFloat("_Grayscale", 0.0f);
}

TEST_F(MaterialTest, VersionChangesWithEveryPropertyChange) {
    Material m;
    uint64_t v0 = m.Version();
    m.SetFloat("_Alpha", 0.3f);
    uint64_t v1 = m.Version();
    m.SetColor("_Color", Color(1, 0, 0));
    uint64_t v2 = m.Version();
    // Setting a null texture still counts as a change and must raise the version.
    m.SetTexture("_BaseMap", nullptr);
    EXPECT_LT(v0, v1);
    EXPECT_LT(v1, v2);
    EXPECT_LT(v2, m.Version());
    // A fresh material (or a copy) never shares a version with another one.
    Material other;
    EXPECT_NE(other.Version(), m.Version());
    // A clone has the same properties yet needs its own version, so that equal versions cannot
    // stand for two different materials.
    EXPECT_NE(m.Clone()->Version(), m.Version());
}

// Broken or missing content fails at load with a message naming the file.
struct LoadErrorCase {
    // Selects the asset type to load: "texture", "material", or anything else for a mesh.
    const char* kind;
    const char* name;
    // Each part must occur somewhere in the message; order is not checked. The missing texture row
    // shows why there can be several: material file, property and underlying cause.
    std::vector<const char*> mustContain;
};

const LoadErrorCase kLoadErrors[] = {
    {"texture", "textures/missing.png", {"textures/missing.png: cannot open"}},
    {"texture", "textures/broken.png", {"textures/broken.png: cannot decode"}},
    {"material", "materials/nothing", {"materials/nothing.json: cannot open"}},
    {"material", "materials/test_missing_texture",
     {"materials/test_missing_texture.json", "textures._BaseMap", "textures/missing.png: cannot open"}},
    {"material", "materials/test_bad_shader", {"materials/test_bad_shader.json", "unknown shader 'glossy'"}},
    {"mesh", "meshes/missing.gltf#Seat", {"meshes/missing.gltf: cannot open"}},
    {"mesh", "meshes/test_chair.gltf#Nope", {"meshes/test_chair.gltf: no mesh named 'Nope'"}},
    {"mesh", "primitive:cone", {"primitive:cone: no such primitive"}},
    {"mesh", "meshes/chair.obj", {"meshes/chair.obj", "glTF"}},
};

TEST_F(MaterialTest, LoadErrorsNameTheFile) {
    for (const LoadErrorCase& c : kLoadErrors) {
        SCOPED_TRACE(c.name);
        std::string message;
        // Only AssetError is caught; another exception type fails the test by itself. A message
        // still empty afterwards means that the load went through.
        try {
            if (std::string(c.kind) == "texture") Assets::Get<eng::Texture>(c.name);
            else if (std::string(c.kind) == "material") Assets::Get<Material>(c.name);
            else Assets::Get<eng::Mesh>(c.name);
        } catch (const eng::AssetError& e) {
            message = e.what();
        }
        // A fatal check: the first asset that loads ends the test and leaves later rows untried.
        ASSERT_FALSE(message.empty()) << "loading did not fail";
        for (const char* part : c.mustContain) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

}  // namespace
