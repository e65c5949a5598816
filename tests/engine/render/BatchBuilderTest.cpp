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
