/*
 * Checks how a glTF file becomes a Template and how that template becomes live objects. The first
 * test reads the imported tree, where components hold plain field values and refer to assets by
 * path. The next two instantiate it in a scene and look at the resolved meshes, materials and
 * bones, and the last writes small broken files and checks the error text. The fixture selects the
 * test assets before each test, so that Assets::Get finds the paths used here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>

#include "TestAssets.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace {

using eng::Assets;
using eng::Template;
using eng::TemplateNode;

class GltfTemplateTest : public ::testing::Test {
protected:
    void SetUp() override { testing_assets::UseRenderTestAssets(); }
};

// Returns the first component of that type, or null if the node has none. The pointer leads into
// the node's own list, so it is valid only while the template stays as it is.
const eng::TemplateComponent* componentOf(const TemplateNode& n, const std::string& type) {
    for (const auto& c : n.components)
        if (c.type->name == type) return &c;
    return nullptr;
}

TEST_F(GltfTemplateTest, NodesBecomeTemplateNodesWithPosesMeshesAndExtras) {
    Template* t = Assets::Get<Template>("meshes/test_chair.gltf");
    const TemplateNode& root = t->root;
    EXPECT_EQ(root.name, "Chair");
    EXPECT_EQ(root.layer, 9);
    const auto* particles = componentOf(root, "ParticleSystem");
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->fields["playOnAwake"], false);

    std::vector<std::string> names;
    for (const TemplateNode& c : root.children) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Seat", "Leg1", "Leg2", "Leg3", "Leg4", "Back", "Rig"}));

    const TemplateNode* seat = root.Find("Seat");
    ASSERT_NE(seat, nullptr);
    EXPECT_FLOAT_EQ(seat->position.y, 0.56f);
    const auto* seatRenderer = componentOf(*seat, "MeshRenderer");
    ASSERT_NE(seatRenderer, nullptr);
    EXPECT_EQ(seatRenderer->fields["mesh"], "meshes/test_chair.gltf#Seat");
    // No materials/Wood.json among the test assets: the file's own material stands in.
    EXPECT_EQ(seatRenderer->fields["material"], "meshes/test_chair.gltf#Wood");
    // A MeshRenderer in the extras (here as a JSON string, as Blender writes it) adds to the node's own.
    EXPECT_EQ(seatRenderer->fields["outline"], true);
    EXPECT_EQ(seatRenderer->fields["outlineWidth"], 5);
    // Still one component: the extras were merged into the node's renderer rather than added as a
    // second one.
    EXPECT_EQ(seat->components.size(), 1u);

    const auto* leg = componentOf(*root.Find("Leg3"), "MeshRenderer");
    ASSERT_NE(leg, nullptr);
    // Unlike Wood, this material has a file of its own among the test assets, so the reference
    // leads there instead of into the glTF file.
    EXPECT_EQ(leg->fields["material"], "materials/test_dark");
    EXPECT_EQ(leg->fields["mesh"], "meshes/test_chair.gltf#Leg");

    const TemplateNode* rig = root.Find("Rig");
    ASSERT_NE(rig, nullptr);
    EXPECT_FALSE(rig->active);
    ASSERT_NE(root.Find("Rig/Bone0/Bone1"), nullptr);
    EXPECT_NE(componentOf(*root.Find("Rig/BarMesh"), "SkinnedMeshRenderer"), nullptr);
}

TEST_F(GltfTemplateTest, InstancesHoldTheirMeshesMaterialsAndWorldPoses) {
    eng::Scene scene;
    eng::Object* chair = scene.Instantiate(*Assets::Get<Template>("meshes/test_chair.gltf"), {2, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(chair->Layer(), 9);
    auto* seat = chair->Find("Seat")->Get<eng::MeshRenderer>();
    ASSERT_NE(seat, nullptr);
    ASSERT_NE(seat->mesh, nullptr);
    EXPECT_EQ(seat->mesh->VertexCount(), 24);
    EXPECT_TRUE(seat->outline);
    EXPECT_FLOAT_EQ(seat->outlineWidth, 5.0f);
    ASSERT_NE(seat->material, nullptr);
    // Compared by pointer: the material must hold the very texture that Assets::Get hands out, not
    // a second copy of it.
    EXPECT_EQ(seat->material->GetTexture("_BaseMap"), Assets::Get<eng::Texture>("textures/palette_test.png"));

    auto* leg = chair->Find("Leg1")->Get<eng::MeshRenderer>();
    EXPECT_EQ(leg->material, Assets::Get<eng::Material>("materials/test_dark"));
    glm::vec3 p = chair->Find("Leg1")->Position();
    // The leg stands at (-0.38, 0.25, -0.38) from the chair's origin, and the chair was placed at
    // x = 2.
    EXPECT_NEAR(p.x, 2.0f - 0.38f, 1e-5f);
    EXPECT_NEAR(p.y, 0.25f, 1e-5f);
    EXPECT_NEAR(p.z, -0.38f, 1e-5f);
    EXPECT_FALSE(chair->Get<eng::ParticleSystem>()->IsPlaying());
}

TEST_F(GltfTemplateTest, SkinnedMeshFollowsItsBones) {
    eng::Scene scene;
    eng::Object* chair = scene.Instantiate(*Assets::Get<Template>("meshes/test_chair.gltf"));
    eng::Object* rig = chair->Find("Rig");
    // The file leaves the rig inactive, as the first test checks.
    rig->SetActive(true);
    auto* bar = chair->Find("Rig/BarMesh")->Get<eng::SkinnedMeshRenderer>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->Bones().size(), 2u);
    EXPECT_EQ(bar->Bones()[1], chair->Find("Rig/Bone0/Bone1"));

    // In the bind pose the joint matrices leave the mesh as it is.
    const glm::vec4 tip(0, 2, 0, 1);
    glm::vec4 still = bar->JointMatrices()[1] * tip;
    EXPECT_NEAR(glm::distance(glm::vec3(still), glm::vec3(tip)), 0.0f, 1e-5f);

    // Bending the upper bone a quarter turn about Z swings the tip round its joint at y = 1.
    chair->Find("Rig/Bone0/Bone1")->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    // Asked for again after the turn, because the matrices follow the bones' current pose.
    glm::vec4 bent = bar->JointMatrices()[1] * tip;
    // The tip lies 1 above the joint at (0, 1). A quarter turn takes the offset (0, 1) to (-1, 0),
    // which added to the joint gives (-1, 1).
    EXPECT_NEAR(bent.x, -1.0f, 1e-5f);
    EXPECT_NEAR(bent.y, 1.0f, 1e-5f);
    // The lower bone did not move.
    glm::vec4 foot = bar->JointMatrices()[0] * glm::vec4(0, 0.5f, 0, 1);
    EXPECT_NEAR(foot.y, 0.5f, 1e-5f);
}

// Broken extras fail at import, naming the file, the node and the problem.
struct ExtrasCase {
    const char* name;
    // Raw JSON, pasted unchanged as the node's extras; each string in mustContain then has to
    // appear in the error message.
    const char* extras;
    std::vector<const char*> mustContain;
};

TEST_F(GltfTemplateTest, BrokenExtrasAreReportedWithFileAndNode) {
    const ExtrasCase cases[] = {
        {"unknown type", R"({"components": [{"type": "Nope"}]})", {"node 'Lamp'", "unknown component type 'Nope'"}},
        {"bad field value", R"({"components": [{"type": "ParticleSystem", "looping": "often"}]})",
         {"node 'Lamp'", "field 'looping'", "expected true or false"}},
        {"unknown field", R"({"components": [{"type": "Light", "wattage": 60}]})", {"field 'wattage'", "unknown field"}},
        {"layer out of range", R"({"layer": 40})", {"field 'layer'", "0-31"}},
        {"components not JSON", R"({"components": "[{"})", {"field 'components'", "not valid JSON"}},
    };
    namespace fs = std::filesystem;
    fs::path dir = fs::path(Assets::Root()) / "generated";
    fs::create_directories(dir);
    int i = 0;
    for (const ExtrasCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a file name of its own, so that none can be answered from an asset loaded
        // for an earlier one.
        std::string file = "generated/extras" + std::to_string(i++) + ".gltf";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the import opens the file. The extras sit between the two halves of a glTF file
        // with a single node, Lamp.
        std::ofstream(fs::path(Assets::Root()) / file)
            << R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"name": "Lamp", "extras": )"
            << c.extras << "}]}";
        std::string message;
        try {
            Assets::Get<Template>(file);
        } catch (const eng::AssetError& e) {
            message = e.what();
        }
        ASSERT_FALSE(message.empty()) << "the import did not fail";
        EXPECT_NE(message.find(file), std::string::npos) << message;
        for (const char* part : c.mustContain) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

}  // namespace
