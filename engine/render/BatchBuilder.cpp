/*
 * Moves meshes to world space on the CPU and appends them to two separate streams, one for batches
 * and one for outline hulls. Add and AddOutlines return ranges into the index vector they filled,
 * and AddCasters copies indices out of ranges that Add returned earlier. The ranges are positions
 * in those vectors, so they hold until Clear empties them. Indices are stored relative to the
 * start of the whole vertex stream, which lets batches be drawn or copied without an offset.
 */
#include "engine/render/BatchBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/render/Mesh.h"

namespace eng {

namespace {
// Clamped first, so a tint above 1 saturates at 255 instead of wrapping round; 0.5 gives 127.5 and
// rounds to 128.
uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
void store(float (&to)[3], const glm::vec3& v) {
    to[0] = v.x;
    to[1] = v.y;
    to[2] = v.z;
}
}  // namespace

// Clearing a vector keeps its capacity, so refilling the streams to a similar size needs no new
// allocation.
void BatchBuilder::Clear() {
    vertices.clear();
    indices.clear();
    outlineVertices.clear();
    outlineIndices.clear();
}

// Goes through the items twice to put casters first. Items of 36, 12 and 6 indices, of which the
// second casts no shadow, give casterIndexCount 42 and indexCount 54.
BatchRange BatchBuilder::Add(const std::vector<BatchItem>& items) {
    BatchRange r;
    r.firstIndex = uint32_t(indices.size());
    for (const BatchItem& it : items)
        if (it.castShadows) append(it);
    r.casterIndexCount = uint32_t(indices.size()) - r.firstIndex;
    for (const BatchItem& it : items)
        if (!it.castShadows) append(it);
    r.indexCount = uint32_t(indices.size()) - r.firstIndex;
    return r;
}

BatchRange BatchBuilder::AddCasters(const std::vector<BatchRange>& ranges) {
    BatchRange r;
    r.firstIndex = uint32_t(indices.size());
    size_t total = 0;
    for (const BatchRange& from : ranges) total += from.casterIndexCount;
    indices.reserve(indices.size() + total);
    // The index values are copied unchanged, as they already refer to the whole vertex stream; no
    // vertices are added.
    for (const BatchRange& from : ranges)
        // Copied by position, not by iterator: the vector may grow while we copy.
        for (uint32_t i = 0; i < from.casterIndexCount; ++i) indices.push_back(indices[from.firstIndex + i]);
    r.indexCount = r.casterIndexCount = uint32_t(indices.size()) - r.firstIndex;
    return r;
}

BatchRange BatchBuilder::AddOutlines(const std::vector<OutlineItem>& items) {
    BatchRange r;
    r.firstIndex = uint32_t(outlineIndices.size());
    for (const OutlineItem& item : items) {
        Mesh& m = *item.mesh;
        const std::vector<glm::vec3>& smooth = m.SmoothNormals();
        const uint32_t base = uint32_t(outlineVertices.size());
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
        // with scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.world)));
        outlineVertices.resize(outlineVertices.size() + m.positions.size());
        for (size_t i = 0; i < m.positions.size(); ++i) {
            OutlineVertex& v = outlineVertices[base + i];
            const glm::vec3 p = glm::vec3(item.world * glm::vec4(m.positions[i], 1.0f));
            // Left unnormalised: the outline shader normalises after its own (identity) normal matrix.
            const glm::vec3 n = normalMatrix * smooth[i];
            store(v.position, p);
            store(v.normal, n);
        }
        outlineIndices.reserve(outlineIndices.size() + m.indices.size());
        for (uint32_t i : m.indices) outlineIndices.push_back(base + i);
    }
    r.indexCount = r.casterIndexCount = uint32_t(outlineIndices.size()) - r.firstIndex;
    return r;
}

void BatchBuilder::append(const BatchItem& item) {
    const Mesh& m = *item.mesh;
    const uint32_t base = uint32_t(vertices.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.world)));
    // Vertex colours count only when there is one for each position; otherwise the tint alone is
    // used.
    const bool hasColors = m.colors.size() == m.positions.size();
    vertices.resize(vertices.size() + m.positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i) {
        Vertex& v = vertices[base + i];
        glm::vec3 p = glm::vec3(item.world * glm::vec4(m.positions[i], 1.0f));
        glm::vec3 n = normalMatrix * m.normals[i];
        float len = glm::length(n);
        // A normal of zero length cannot be normalised, so it points up instead of becoming NaN.
        n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
        store(v.position, p);
        store(v.normal, n);
        v.uv[0] = m.uvs[i].x;
        v.uv[1] = m.uvs[i].y;
        glm::vec4 c = hasColors ? m.colors[i] * item.tint : item.tint;
        for (int k = 0; k < 4; ++k) v.color[k] = toByte(c[k]);
        for (int k = 0; k < 4; ++k) v.emission[k] = item.emission[k];
    }
    indices.reserve(indices.size() + m.indices.size());
    // Mesh indices start at 0, so index 5 of a mesh appended after 100 vertices becomes 105.
    for (uint32_t i : m.indices) indices.push_back(base + i);
}

}  // namespace eng
