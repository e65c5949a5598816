/*
 * Prepares vertex arrays for drawing and mirrors them in OpenGL buffers. Finish checks the filled
 * arrays, supplies missing normals and uvs and marks the mesh changed. Nothing is uploaded until
 * Vao is called, which does so when the data changed or the GL context was replaced; upload pulls
 * in SmoothNormals for the outline attribute. The GL handles belong to one context generation,
 * which Vao and release compare before using them.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <cstdint>

#include "engine/core/LoadTimes.h"
#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"
#include "engine/render/VertexLayout.h"

namespace eng {

namespace {
// Interleaved layout of a mesh's static vertex buffer.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
    float outlineNormal[3];
};
// 12 + 12 + 8 + 4 + 12 bytes, so no padding. The size is also the stride given to GL.
static_assert(sizeof(PackedVertex) == 48);

// Clamps first, so 1.7 gives 255 instead of wrapping; 0.5 gives 127.5, rounded to 128.
uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

struct PositionKey {
    int64_t x, y, z;
    bool operator==(const PositionKey&) const = default;
};
struct PositionKeyHash {
    size_t operator()(const PositionKey& k) const {
        return size_t(k.x * 73856093) ^ size_t(k.y * 19349663) ^ size_t(k.z * 83492791);
    }
};
}  // namespace

Mesh::~Mesh() { release(); }

void Mesh::RecalculateBounds() {
    bounds = Bounds{};
    for (const glm::vec3& p : positions) bounds.Add(p);
}

// Gives every triangle corner its own vertex, since a shared vertex could hold only one face's
// normal: a quad of 4 vertices and 6 indices becomes 6 vertices. Indices must already be in range.
void Mesh::RecalculateFlatNormals() {
    std::vector<glm::vec3> p;
    std::vector<glm::vec2> t;
    std::vector<glm::vec4> c;
    std::vector<glm::vec3> n;
    std::vector<uint32_t> idx;
    p.reserve(indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        glm::vec3 a = positions[indices[i]];
        glm::vec3 b = positions[indices[i + 1]];
        glm::vec3 d = positions[indices[i + 2]];
        // Counter-clockwise corners face the viewer: (0,0,0), (1,0,0), (0,1,0) give +Z. A triangle
        // without area has no direction and gets straight up, avoiding a division by zero.
        glm::vec3 cr = glm::cross(b - a, d - a);
        float len = glm::length(cr);
        glm::vec3 fn = len > 0.0f ? cr / len : glm::vec3(0, 1, 0);
        for (int k = 0; k < 3; ++k) {
            uint32_t src = indices[i + size_t(k)];
            idx.push_back(uint32_t(p.size()));
            p.push_back(positions[src]);
            n.push_back(fn);
            if (!uvs.empty()) t.push_back(uvs[src]);
            if (!colors.empty()) c.push_back(colors[src]);
        }
    }
    positions = std::move(p);
    normals = std::move(n);
    uvs = std::move(t);
    colors = std::move(c);
    indices = std::move(idx);
    smoothNormals.clear();
    MarkChanged();
}

// Call after filling the arrays. The index checks come first because RecalculateFlatNormals looks
// up positions without checking.
void Mesh::Finish(const std::string& file) {
    const size_t n = positions.size();
    if (n == 0) throw AssetError(file + ": mesh '" + name + "' has no vertices");
    if (indices.size() % 3 != 0) throw AssetError(file + ": mesh '" + name + "' index count is not a multiple of 3");
    for (uint32_t i : indices)
        if (i >= n) throw AssetError(file + ": mesh '" + name + "' has an index out of range (" + std::to_string(i) + ")");
    if (normals.empty()) {
        // Shards and generated pieces come without normals; low-poly wants them flat anyway.
        RecalculateFlatNormals();
    }
    // Sized only now, because making flat normals may have changed the vertex count.
    if (uvs.empty()) uvs.assign(positions.size(), glm::vec2(0.0f));
    if (normals.size() != positions.size() || uvs.size() != positions.size() ||
        (!colors.empty() && colors.size() != positions.size()))
        throw AssetError(file + ": mesh '" + name + "' has vertex arrays of different lengths");
    if (!joints.empty() && (joints.size() != positions.size() || weights.size() != positions.size()))
        throw AssetError(file + ": mesh '" + name + "' has joint or weight arrays of the wrong length");
    RecalculateBounds();
    smoothNormals.clear();
    MarkChanged();
}

// The cached result is judged by its length alone, so code that replaces normals at the same
// vertex count must clear smoothNormals, as Finish does.
const std::vector<glm::vec3>& Mesh::SmoothNormals() {
    if (smoothNormals.size() == positions.size()) return smoothNormals;
    // Corners at the same place (to a tenth of a millimetre) share one sum of their normals.
    // The places are found in a flat open-addressed table: a node-based map spent most of a
    // large mesh's first upload allocating nodes and chasing them.
    auto keyOf = [](const glm::vec3& p) {
        // Rounds to a grid: 0.00004 becomes 0 and 0.00006 becomes 1, so close points on either
        // side of a rounding edge stay separate.
        constexpr float q = 1e4f;
        return PositionKey{int64_t(std::lround(p.x * q)), int64_t(std::lround(p.y * q)), int64_t(std::lround(p.z * q))};
    };
    const size_t n = positions.size();
    // A power of two, so the mask can replace a modulo, and at least twice n, so the table is at
    // most half full and each probe ends at a match or an empty slot. 24 vertices give 64 slots.
    size_t capacity = 16;
    while (capacity < 2 * n) capacity *= 2;
    const size_t mask = capacity - 1;
    std::vector<uint32_t> slots(capacity, UINT32_MAX);  // index into keys / sums
    std::vector<PositionKey> keys;
    std::vector<glm::vec3> sums;
    std::vector<uint32_t> place(n);  // which sum each corner adds to
    keys.reserve(n);
    sums.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const PositionKey k = keyOf(positions[i]);
        // Multiplying and folding the high bits down spreads the keys over the low bits, the only
        // ones the mask keeps.
        size_t h = PositionKeyHash{}(k) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
        // On a collision, steps to the next slot, wrapping at the end. UINT32_MAX marks an empty
        // slot, where a new place is registered.
        for (size_t at = h & mask;; at = (at + 1) & mask) {
            if (slots[at] == UINT32_MAX) {
                slots[at] = uint32_t(keys.size());
                keys.push_back(k);
                sums.emplace_back(0.0f);
                place[i] = slots[at];
                break;
            }
            if (keys[slots[at]] == k) {
                place[i] = slots[at];
                break;
            }
        }
        sums[place[i]] += i < normals.size() ? normals[i] : glm::vec3(0);
    }
    smoothNormals.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 s = sums[place[i]];
        float len = glm::length(s);
        // Three cube faces meeting at a corner sum to (1,1,1), giving about 0.577 on each axis.
        // Opposite normals cancel out, so such a corner keeps its own.
        smoothNormals[i] = len > 1e-6f ? s / len : (i < normals.size() ? normals[i] : glm::vec3(0, 1, 0));
    }
    return smoothNormals;
}

// Needs a current GL context, since it may create buffers. The returned handle holds for this
// context generation only.
unsigned Mesh::Vao() {
    if (vao && generation != GlContext::Generation()) {
        // Made under a context that is gone; its handles died with it.
        vao = vbo = skinVbo = ibo = 0;
        changed = true;
    }
    if (changed || !vao) upload();
    return vao;
}

// Handles are reused on later uploads; glBufferData replaces the old contents.
void Mesh::upload() {
    LoadTimes::Scope timed(LoadTimes::MeshUploads);
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        generation = GlContext::Generation();
    }
    const std::vector<glm::vec3>& outline = SmoothNormals();
    std::vector<PackedVertex> packed(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        PackedVertex& v = packed[i];
        std::memcpy(v.position, &positions[i].x, sizeof v.position);
        glm::vec3 nrm = i < normals.size() ? normals[i] : glm::vec3(0, 1, 0);
        std::memcpy(v.normal, &nrm.x, sizeof v.normal);
        glm::vec2 uv = i < uvs.size() ? uvs[i] : glm::vec2(0);
        std::memcpy(v.uv, &uv.x, sizeof v.uv);
        glm::vec4 c = i < colors.size() ? colors[i] : glm::vec4(1.0f);
        for (int k = 0; k < 4; ++k) v.color[k] = toByte(c[k]);
        std::memcpy(v.outlineNormal, &outline[i].x, sizeof v.outlineNormal);
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(packed.size() * sizeof(PackedVertex)), packed.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(VertexLayout::Position);
    glVertexAttribPointer(VertexLayout::Position, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(PackedVertex, position));
    glEnableVertexAttribArray(VertexLayout::Normal);
    glVertexAttribPointer(VertexLayout::Normal, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(PackedVertex, normal));
    glEnableVertexAttribArray(VertexLayout::Uv);
    glVertexAttribPointer(VertexLayout::Uv, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(PackedVertex, uv));
    glEnableVertexAttribArray(VertexLayout::Color);
    // GL_TRUE maps bytes back to 0..1, so 255 reads as 1.0 in the shader.
    glVertexAttribPointer(VertexLayout::Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(PackedVertex, color));
    glEnableVertexAttribArray(VertexLayout::OutlineNormal);
    glVertexAttribPointer(VertexLayout::OutlineNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          (void*)offsetof(PackedVertex, outlineNormal));
    // Emission is per draw for single meshes: a constant attribute value, set by the renderer.
    glDisableVertexAttribArray(VertexLayout::Emission);

    if (Skinned()) {
        if (!skinVbo) glGenBuffers(1, &skinVbo);
        // Eight floats per vertex, four joint indices then four weights: vertex 2 starts at float
        // 16.
        std::vector<float> skin(positions.size() * 8);
        for (size_t i = 0; i < positions.size(); ++i) {
            for (int k = 0; k < 4; ++k) {
                skin[i * 8 + size_t(k)] = joints[i][k];
                skin[i * 8 + 4 + size_t(k)] = weights[i][k];
            }
        }
        // The attribute pointers set above remember vbo, so binding another buffer here leaves
        // them intact.
        glBindBuffer(GL_ARRAY_BUFFER, skinVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(skin.size() * sizeof(float)), skin.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(VertexLayout::Joints);
        glVertexAttribPointer(VertexLayout::Joints, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), (void*)0);
        glEnableVertexAttribArray(VertexLayout::Weights);
        glVertexAttribPointer(VertexLayout::Weights, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              (void*)(4 * sizeof(float)));
    }
    // The vertex array records this binding, so it must happen before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    changed = false;
}

// Deletes only under the generation that made the handles; in a newer context the same numbers
// could name other objects.
void Mesh::release() {
    if (!vao || !GlContext::Alive() || generation != GlContext::Generation()) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    if (skinVbo) glDeleteBuffers(1, &skinVbo);
    vao = vbo = skinVbo = ibo = 0;
}

}  // namespace eng
