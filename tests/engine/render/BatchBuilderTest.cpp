#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/BatchBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace {

using eng::BatchBuilder;
using eng::BatchItem;

glm::vec3 position(const BatchBuilder::Vertex& v) { return {v.position[0], v.position[1], v.position[2]}; }
glm::vec3 normal(const BatchBuilder::Vertex& v) { return {v.normal[0], v.normal[1], v.normal[2]}; }

TEST(BatchBuilder, MovesMeshesToWorldSpaceWithShadowCastersFirst) {
    auto cube = eng::Primitives::Cube();
    BatchItem still;
    still.mesh = cube.get();
    still.world = glm::translate(glm::mat4(1.0f), glm::vec3(0, 5, 0));
    still.castShadows = false;
    BatchItem moved;
    moved.mesh = cube.get();
    // Stretched along X and turned a quarter about Y: normals must follow the inverse transpose.
    moved.world = glm::translate(glm::mat4(1.0f), glm::vec3(2, 0, 0)) *
                  glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0)) *
                  glm::scale(glm::mat4(1.0f), glm::vec3(3, 1, 1));
    moved.tint = glm::vec4(1.0f, 0.5f, 0.0f, 0.25f);
    moved.emission = glm::vec4(1.0f, 1.0f, 1.0f, 0.5f);

    BatchBuilder b;
    eng::BatchRange r = b.Add({still, moved});
    EXPECT_EQ(r.firstIndex, 0u);
    EXPECT_EQ(r.indexCount, 72u);
    EXPECT_EQ(r.casterIndexCount, 36u);
    ASSERT_EQ(b.Vertices().size(), 48u);
    ASSERT_EQ(b.Indices().size(), 72u);

    // The caster (moved) comes first even though it was listed second.
    for (size_t i = 0; i < 24; ++i) {
        glm::vec3 expected = glm::vec3(moved.world * glm::vec4(cube->positions[i], 1.0f));
        glm::vec3 got = position(b.Vertices()[i]);
        EXPECT_NEAR(glm::distance(got, expected), 0.0f, 1e-5f) << "vertex " << i;
        glm::vec3 n = normal(b.Vertices()[i]);
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
        // A face normal stays perpendicular to the face after the transform.
        glm::vec3 expectedNormal = glm::normalize(glm::transpose(glm::inverse(glm::mat3(moved.world))) * cube->normals[i]);
        EXPECT_NEAR(glm::dot(n, expectedNormal), 1.0f, 1e-5f);
        const auto& v = b.Vertices()[i];
        EXPECT_EQ(v.color[0], 255);
        EXPECT_EQ(v.color[1], 128);
        EXPECT_EQ(v.color[2], 0);
        EXPECT_EQ(v.color[3], 64);
        EXPECT_FLOAT_EQ(v.emission[3], 0.5f);
    }
    for (size_t i = 24; i < 48; ++i) EXPECT_NEAR(position(b.Vertices()[i]).y, 5.0f + cube->positions[i - 24].y, 1e-5f);
    // Indices of the second mesh point at its own vertices.
    for (size_t i = 36; i < 72; ++i) {
        EXPECT_GE(b.Indices()[i], 24u);
        EXPECT_EQ(b.Indices()[i], cube->indices[i - 36] + 24u);
    }

    // A second batch continues the same stream.
    eng::BatchRange r2 = b.Add({still});
    EXPECT_EQ(r2.firstIndex, 72u);
    EXPECT_EQ(r2.casterIndexCount, 0u);
    EXPECT_EQ(r2.indexCount, 36u);
    EXPECT_EQ(b.Indices()[72], cube->indices[0] + 48u);

    b.Clear();
    EXPECT_TRUE(b.Vertices().empty());
    EXPECT_TRUE(b.Indices().empty());
}

// The shadow map draws every batch's casters in one go: the copied range holds exactly the
// caster indices of each batch, in order, and none of the objects that cast no shadow.
TEST(BatchBuilder, CastersOfEveryBatchAreCopiedIntoOneRange) {
    auto cube = eng::Primitives::Cube();
    auto quad = eng::Primitives::Quad();
    BatchItem caster{cube.get(), glm::translate(glm::mat4(1.0f), glm::vec3(1, 0, 0))};
    BatchItem shadowless{cube.get(), glm::mat4(1.0f)};
    shadowless.castShadows = false;
    BatchItem flat{quad.get(), glm::translate(glm::mat4(1.0f), glm::vec3(1, 0, 0))};
    BatchBuilder b;
    const std::vector<eng::BatchRange> ranges = {b.Add({shadowless, caster}), b.Add({shadowless}), b.Add({flat, caster})};
    const size_t before = b.Indices().size();
    const eng::BatchRange all = b.AddCasters(ranges);
    EXPECT_EQ(all.firstIndex, before);
    EXPECT_EQ(all.indexCount, all.casterIndexCount);
    EXPECT_EQ(all.indexCount, 36u + quad->indices.size() + 36u);
    ASSERT_EQ(b.Indices().size(), before + all.indexCount);
    size_t k = all.firstIndex;
    for (const eng::BatchRange& r : ranges)
        for (uint32_t i = 0; i < r.casterIndexCount; ++i, ++k) EXPECT_EQ(b.Indices()[k], b.Indices()[r.firstIndex + i]);
    // Every copied index points at a vertex of a caster: the casters lie at x >= 0.5, the
    // shadowless cube at x <= 0.5.
    for (size_t i = all.firstIndex; i < b.Indices().size(); ++i)
        EXPECT_GT(position(b.Vertices()[b.Indices()[i]]).x, 0.45f) << i;
    EXPECT_EQ(b.AddCasters({}).indexCount, 0u);
}

// Outline hulls are pushed out along the mesh's smoothed normals: moved to world space like the
// positions (by the inverse transpose, so a stretched object's ring stays even), in a stream
// of their own.
TEST(BatchBuilder, OutlineHullsCarrySmoothedNormalsInWorldSpace) {
    auto cube = eng::Primitives::Cube();
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), glm::vec3(0, 2, 0)) *
                            glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(0, 0, 1)) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(4, 1, 1));
    BatchBuilder b;
    b.Add({BatchItem{cube.get(), world}});
    const eng::BatchRange first = b.AddOutlines({eng::OutlineItem{cube.get(), glm::mat4(1.0f)}});
    const eng::BatchRange second = b.AddOutlines({eng::OutlineItem{cube.get(), world}});
    EXPECT_EQ(first.firstIndex, 0u);
    EXPECT_EQ(first.indexCount, 36u);
    EXPECT_EQ(second.firstIndex, 36u);
    EXPECT_EQ(second.indexCount, 36u);
    ASSERT_EQ(b.OutlineVertices().size(), 48u);
    EXPECT_EQ(b.Vertices().size(), 24u) << "the batch stream is left alone";
    const std::vector<glm::vec3>& smooth = cube->SmoothNormals();
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    for (size_t i = 0; i < 24; ++i) {
        const auto& v = b.OutlineVertices()[24 + i];
        const glm::vec3 p{v.position[0], v.position[1], v.position[2]};
        const glm::vec3 n{v.normal[0], v.normal[1], v.normal[2]};
        EXPECT_NEAR(glm::distance(p, glm::vec3(world * glm::vec4(cube->positions[i], 1.0f))), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(glm::normalize(n), glm::normalize(normalMatrix * smooth[i])), 1.0f, 1e-5f);
        // Smoothed: a corner's normal leans out along all three of its faces, not one.
        EXPECT_NEAR(std::abs(smooth[i].x), std::abs(smooth[i].y), 1e-5f);
    }
    for (size_t i = 36; i < 72; ++i) EXPECT_EQ(b.OutlineIndices()[i], cube->indices[i - 36] + 24u);
    b.Clear();
    EXPECT_TRUE(b.OutlineVertices().empty());
    EXPECT_TRUE(b.OutlineIndices().empty());
}

TEST(BatchBuilder, VertexColoursAreTintedPerObject) {
    eng::Mesh m;
    m.name = "coloured";
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.colors = {{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {1, 0, 0, 0.5f}};
    m.indices = {0, 1, 2};
    m.Finish("test");
    BatchItem item;
    item.mesh = &m;
    item.tint = glm::vec4(0.5f, 1.0f, 1.0f, 1.0f);
    BatchBuilder b;
    b.Add({item});
    EXPECT_EQ(b.Vertices()[0].color[0], 128);
    EXPECT_EQ(b.Vertices()[1].color[0], 64);
    EXPECT_EQ(b.Vertices()[1].color[1], 128);
    EXPECT_EQ(b.Vertices()[2].color[1], 0);
    EXPECT_EQ(b.Vertices()[2].color[3], 128);
}

}  // namespace
