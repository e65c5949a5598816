/*
 * Checks mesh loading from glTF files, the built-in primitives, the checks and defaults that
 * Finish applies, and smooth normals. Loaded meshes are compared with known counts, bounds and
 * joints, while a shared helper tests that triangle winding agrees with the stored normals. The
 * last test builds meshes from a seeded number sequence and compares SmoothNormals with a simple
 * map-based sum, exactly and corner by corner.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <map>
#include <tuple>

#include "TestAssets.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace {

using eng::Assets;
using eng::Mesh;

class MeshTest : public ::testing::Test {
protected:
    void SetUp() override { testing_assets::UseRenderTestAssets(); }
};

void expectNear(glm::vec3 a, glm::vec3 b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Every triangle winds counter-clockwise seen from the side its normals point to.
void expectWindingMatchesNormals(const Mesh& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::vec3 a = m.positions[m.indices[i]];
        glm::vec3 b = m.positions[m.indices[i + 1]];
        glm::vec3 c = m.positions[m.indices[i + 2]];
        // The cross product follows the winding: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), towards
        // a viewer who sees them counter-clockwise.
        glm::vec3 face = glm::cross(b - a, c - a);
        // Slivers at a sphere's poles have no reliable direction.
        if (glm::length(face) < 1e-6f) continue;
        glm::vec3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
        // Only the sign matters, so neither vector is normalised. A failure leaves this helper at
        // once, but the calling test carries on.
        ASSERT_GT(glm::dot(face, n), 0.0f) << m.name << " triangle " << i / 3;
    }
}

TEST_F(MeshTest, LoadsANamedMeshFromAGltfFile) {
    Mesh* seat = Assets::Get<Mesh>("meshes/test_chair.gltf#Seat");
    // A box with separate corners per face: 6 faces of 4 vertices, and 2 triangles each.
    EXPECT_EQ(seat->VertexCount(), 24);
    EXPECT_EQ(seat->TriangleCount(), 12);
    expectNear(seat->bounds.min, {-0.45f, -0.06f, -0.45f});
    expectNear(seat->bounds.max, {0.45f, 0.06f, 0.45f});
    ASSERT_EQ(seat->uvs.size(), 24u);
    // Every face sits on the centre of palette cell 0.
    EXPECT_NEAR(seat->uvs[5].x, 0.125f, 1e-6f);
    // The palette is 4 cells wide and high, so the centre of the first cell is 0.5 / 4 = 0.125.
    EXPECT_NEAR(seat->uvs[5].y, 0.125f, 1e-6f);
    EXPECT_TRUE(seat->colors.empty());
    EXPECT_FALSE(seat->Skinned());
    expectWindingMatchesNormals(*seat);
    for (const glm::vec3& n : seat->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
}

TEST_F(MeshTest, FindsMeshesByFileAloneAndByIndex) {
    Mesh* first = Assets::Get<Mesh>("meshes/test_chair.gltf");
    EXPECT_EQ(first->VertexCount(), 24);
    expectNear(first->bounds.max, {0.45f, 0.06f, 0.45f});
    // A number after the hash counts meshes from zero: 1 is the leg, while the file name alone
    // gives the seat, the first mesh.
    Mesh* leg = Assets::Get<Mesh>("meshes/test_chair.gltf#1");
    expectNear(leg->bounds.max, {0.05f, 0.25f, 0.05f});
    EXPECT_EQ(Assets::Get<Mesh>("meshes/test_chair.gltf#Leg")->bounds.max, leg->bounds.max);
}

TEST_F(MeshTest, LoadsASkinWithJointNamesAndBindMatrices) {
    Mesh* bar = Assets::Get<Mesh>("meshes/test_chair.gltf#Bar");
    ASSERT_TRUE(bar->Skinned());
    EXPECT_EQ(bar->VertexCount(), 48);
    ASSERT_EQ(bar->jointNames, (std::vector<std::string>{"Bone0", "Bone1"}));
    ASSERT_EQ(bar->inverseBindMatrices.size(), 2u);
    // glm stores matrices by column, so [1][3] is the translation of the second joint's matrix; -1
    // in y undoes a joint placed at y = 1.
    expectNear(glm::vec3(bar->inverseBindMatrices[1][3]), {0, -1, 0});
    for (int i = 0; i < bar->VertexCount(); ++i) {
        // Vertices at y = 1 belong to the upper joint; the small margin keeps rounding from moving
        // them to the lower one.
        float expected = bar->positions[size_t(i)].y < 1.0f - 1e-5f ? 0.0f : 1.0f;
        EXPECT_EQ(bar->joints[size_t(i)].x, expected) << "vertex " << i;
        EXPECT_EQ(bar->weights[size_t(i)].x, 1.0f);
    }
}

struct PrimitiveCase {
    const char* kind;
    int vertices;
    bool closed;
};

TEST_F(MeshTest, PrimitivesAreUnitSizedAndFaceOutwards) {
    const PrimitiveCase cases[] = {{"cube", 24, true}, {"sphere", 25 * 17, true}, {"quad", 4, false}, {"cylinder", 16 * 10, true}};
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.kind);
        Mesh* m = Assets::Get<Mesh>(std::string("primitive:") + c.kind);
        EXPECT_EQ(m->VertexCount(), c.vertices);
        glm::vec3 size = m->bounds.Size();
        EXPECT_NEAR(size.x, 1.0f, 1e-4f);
        EXPECT_NEAR(size.y, 1.0f, 1e-4f);
        EXPECT_NEAR(size.z, c.closed ? 1.0f : 0.0f, 2e-2f);
        expectWindingMatchesNormals(*m);
        // The quad lies in the plane z = 0 with normals along z, so the dot product below would be
        // 0 and fail the strict comparison.
        if (!c.closed) continue;
        // A convex shape around the origin: every face looks away from it.
        for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
            glm::vec3 centroid = (m->positions[m->indices[i]] + m->positions[m->indices[i + 1]] + m->positions[m->indices[i + 2]]) / 3.0f;
            ASSERT_GT(glm::dot(m->normals[m->indices[i]], centroid), 0.0f) << "triangle " << i / 3;
        }
    }
    Mesh* quad = Assets::Get<Mesh>("primitive:quad");
    for (const glm::vec3& n : quad->normals) expectNear(n, {0, 0, -1});
}

TEST_F(MeshTest, FinishFillsFlatNormalsAndRejectsBadIndices) {
    Mesh m;
    m.name = "tri";
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.indices = {0, 1, 2};
    m.Finish("test");
    ASSERT_EQ(m.normals.size(), 3u);
    expectNear(m.normals[0], {0, 0, 1});
    EXPECT_EQ(m.uvs.size(), 3u);
    expectNear(m.bounds.max, {1, 1, 0});

    Mesh bad;
    bad.name = "bad";
    bad.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Three vertices allow indices 0 to 2, so 3 is the smallest bad one.
    bad.indices = {0, 1, 3};
    try {
        bad.Finish("shards.gltf");
        FAIL() << "an index past the vertices was accepted";
    } catch (const eng::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("shards.gltf: mesh 'bad' has an index out of range"), std::string::npos) << e.what();
    }
}

TEST_F(MeshTest, SmoothNormalsAverageTheFacesMeetingAtACorner) {
    auto cube = eng::Primitives::Cube();
    const std::vector<glm::vec3>& smooth = cube->SmoothNormals();
    ASSERT_EQ(smooth.size(), cube->positions.size());
    for (size_t i = 0; i < smooth.size(); ++i) {
        // At a cube's corner three faces meet: the average points along the diagonal.
        glm::vec3 diagonal = glm::normalize(cube->positions[i]);
        // For the corner (0.5, 0.5, 0.5) the face normals along x, y and z add up to (1, 1, 1),
        // the same direction as the position.
        expectNear(smooth[i], diagonal, 1e-5f);
    }
}

// Corners that share a place (to the tenth of a millimetre) share the sum of their normals,
// added in corner order; corners one step apart do not. Checked against a plain ordered map
// over meshes big enough for the table to wrap and collide.
TEST_F(MeshTest, SmoothNormalsSumEveryCornerAtTheSamePlaceAndNoOther) {
    struct Case {
        const char* what;
        int places;   // distinct places
        int corners;  // corners spread over them
    } const cases[] = {{"one place", 1, 5}, {"a few", 7, 40}, {"many, every place repeated", 1500, 9000},
                       {"every corner alone", 3000, 3000}};
    for (const Case& c : cases) {
        Mesh m;
        uint32_t seed = 12345;
        // Unsigned arithmetic wraps by definition, and the seed restarts for each case, so a
        // failing corner can be reproduced.
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (int i = 0; i < c.corners; ++i) {
            // The place number is split into grid steps of 17 by 13 by the rest (17 * 13 = 221):
            // place 1499 becomes (3, 10, 6) mm.
            const int place = int(next() % uint32_t(c.places));
            // Places on a 1 mm grid; a corner wobbles well inside its place's rounding step.
            glm::vec3 p(float(place % 17) * 1e-3f, float(place / 17 % 13) * 1e-3f, float(place / 221) * 1e-3f);
            // The cast to int comes before the subtraction, since an unsigned 0 - 2 would wrap.
            // The wobble is at most 2 micrometres, against a rounding step of 100.
            p += glm::vec3(float(int(next() % 5) - 2) * 1e-6f);
            m.positions.push_back(p);
            // Whole numbers minus 99.5 are never zero, so normalize always gets a vector with a
            // length.
            m.normals.push_back(glm::normalize(glm::vec3(float(next() % 200) - 99.5f, float(next() % 200) - 99.5f,
                                                         float(next() % 200) - 99.5f)));
        }
        std::map<std::tuple<long, long, long>, glm::vec3> sums;
        auto key = [](const glm::vec3& p) { return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)); };
        // A new key starts from a zero vector. Corners are added in index order because float sums
        // depend on order and the comparison below is exact.
        for (size_t i = 0; i < m.positions.size(); ++i) sums[key(m.positions[i])] += m.normals[i];
        const std::vector<glm::vec3>& smooth = m.SmoothNormals();
        ASSERT_EQ(smooth.size(), m.positions.size()) << c.what;
        for (size_t i = 0; i < smooth.size(); ++i) {
            const glm::vec3 s = sums[key(m.positions[i])];
            // Normals that cancel out leave no direction, so the corner keeps its own. The
            // division is written out because glm::normalize multiplies by an inverse square root
            // and could differ in the last bits.
            const glm::vec3 want = glm::length(s) > 1e-6f ? s / glm::length(s) : m.normals[i];
            ASSERT_EQ(smooth[i], want) << c.what << ", corner " << i;
        }
    }
}

}  // namespace
