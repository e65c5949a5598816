#pragma once
#include <atomic>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/Bounds.h"

namespace eng {

// Triangle mesh data kept on the CPU (batching, physics hulls and picking read it), with a GPU
// copy made on first draw. Loaded by name:
//   "primitive:cube" | "primitive:sphere" | "primitive:quad" | "primitive:cylinder"
//   "meshes/chair.gltf#Seat"  (a mesh by name in a glTF file)   "meshes/chair.gltf"  (its first mesh)
class Mesh : public Asset {
public:
    Mesh() = default;
    ~Mesh() override;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;    // optional; white when empty
    std::vector<uint32_t> indices;    // triangle list
    // Skinning (empty for rigid meshes): up to four joints per vertex, weights summing to 1.
    std::vector<glm::vec4> joints;
    std::vector<glm::vec4> weights;
    std::vector<std::string> jointNames;          // node names of the skin's joints, in joint order
    std::vector<glm::mat4> inverseBindMatrices;   // one per joint
    Bounds bounds;

    int VertexCount() const { return int(positions.size()); }
    int TriangleCount() const { return int(indices.size() / 3); }
    bool Skinned() const { return !joints.empty(); }

    void RecalculateBounds();
    // Face normals (flat shading): every triangle gets its own vertices.
    void RecalculateFlatNormals();
    // Fills missing normals / uvs, computes bounds and checks the arrays agree; throws AssetError
    // naming `file` when they do not (an index out of range, a count mismatch).
    void Finish(const std::string& file);
    // Call after changing the arrays of a mesh that was already drawn.
    void MarkChanged() {
        changed = true;
        revision = ++lastRevision;
    }
    // Changes with every change made through the mesh's own operations, and differs between
    // any two meshes, so that a cache can tell a changed or a new mesh at a reused address.
    uint64_t Revision() const { return revision; }

    // ----- GPU side, used by the renderer only (needs a current GL context) -----
    // The vertex array object, uploading or re-uploading the data first if needed.
    unsigned Vao();
    // Normals averaged over vertices that share a position, so that an outline pushed out
    // along them has no cracks at the hard edges of low-poly models.
    const std::vector<glm::vec3>& SmoothNormals();

private:
    void upload();
    void release();

    std::vector<glm::vec3> smoothNormals;
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned skinVbo = 0;
    unsigned ibo = 0;
    unsigned generation = 0;
    // Atomic: meshes are made on the loading thread while the frame thread may make its own.
    static inline std::atomic<uint64_t> lastRevision = 0;
    uint64_t revision = ++lastRevision;
    bool changed = true;
};

}  // namespace eng
