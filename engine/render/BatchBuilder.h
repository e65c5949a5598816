#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace eng {

class Mesh;

// One small mesh to merge into a batch: its pose and the per-object material values that the
// batch shader reads from the vertices instead of uniforms.
struct BatchItem {
    const Mesh* mesh = nullptr;
    glm::mat4 world{1.0f};
    glm::vec4 tint{1.0f};      // _Color rgb, alpha = _Color.a x _Alpha
    glm::vec4 emission{0.0f};  // _EmissionColor rgb, w = _Grayscale
    bool castShadows = true;
};

// One outlined small mesh: its outline hull is pushed out along the mesh's smoothed normals,
// which the builder moves to world space with the positions.
struct OutlineItem {
    Mesh* mesh = nullptr;
    glm::mat4 world{1.0f};
};

// A merged draw: indices [firstIndex, firstIndex + indexCount) of the stream; the shadow-casting
// objects come first, so the shadow pass draws only [firstIndex, firstIndex + casterIndexCount).
struct BatchRange {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    uint32_t casterIndexCount = 0;
};

// Dynamic batching: many small meshes sharing a shader and textures are moved to world space on
// the CPU and appended to one vertex and index stream that is uploaded once per frame. A room
// with thousands of loose shards becomes one draw per material. No GL here, so it is testable
// and cheap to reason about.
class BatchBuilder {
public:
    // The batch stream.
    struct Vertex {
        float position[3];
        float normal[3];
        float uv[2];
        uint8_t color[4];
        float emission[4];
    };

    // The outline stream: positions and smoothed normals in world space, nothing else.
    struct OutlineVertex {
        float position[3];
        float normal[3];
    };

    void Clear();
    // Appends the items as one batch (casters first) and returns its index range.
    BatchRange Add(const std::vector<BatchItem>& items);
    // Appends a copy of the caster indices of every range, one after the other, so that the
    // shadow map, which does not care for materials, takes every batch's casters in one draw.
    // The range returned has only casters (casterIndexCount == indexCount).
    BatchRange AddCasters(const std::vector<BatchRange>& ranges);
    // Appends the items' outline hulls to the outline stream as one draw and returns its range
    // (of OutlineIndices()).
    BatchRange AddOutlines(const std::vector<OutlineItem>& items);

    const std::vector<Vertex>& Vertices() const { return vertices; }
    const std::vector<uint32_t>& Indices() const { return indices; }
    const std::vector<OutlineVertex>& OutlineVertices() const { return outlineVertices; }
    const std::vector<uint32_t>& OutlineIndices() const { return outlineIndices; }

private:
    void append(const BatchItem& item);
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<OutlineVertex> outlineVertices;
    std::vector<uint32_t> outlineIndices;
};

}  // namespace eng
