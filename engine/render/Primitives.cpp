/*
 * Builds the primitive meshes in code and returns each to a caller who owns it. Make picks a
 * builder by its bare kind name. Flat-faced shapes go through addQuad, which gives each quad its
 * own four vertices so that normals are not shared across edges, while the sphere shares its
 * vertices between neighbouring faces. Each builder ends with Finish, once its arrays are
 * complete.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/render/Mesh.h"

namespace eng {

namespace {
// Appends a quad a-b-c-d (counter-clockwise seen from the side its normal points to).
void addQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    // Taken before the insert, so the indices point at the new vertices: with 4 already present,
    // the triangles are 4-5-6 and 4-6-7.
    uint32_t base = uint32_t(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    // v runs downwards: the a-b edge gets v = 1 and the c-d edge v = 0.
    m.uvs.insert(m.uvs.end(), {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

std::unique_ptr<Mesh> Primitives::Make(const std::string& kind) {
    if (kind == "cube") return Cube();
    if (kind == "sphere") return Sphere();
    if (kind == "quad") return Quad();
    if (kind == "cylinder") return Cylinder();
    return nullptr;
}

std::unique_ptr<Mesh> Primitives::Cube() {
    auto m = std::make_unique<Mesh>();
    const float h = 0.5f;
    // For each face: its normal and two in-plane axes u (right) and v (up), with u x v = normal.
    struct Face {
        glm::vec3 n, u, v;
    };
    const Face faces[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Face& f : faces) {
        glm::vec3 c = f.n * h;
        // Starts at the lower left and goes round counter-clockwise. For the +Z face this gives
        // (-0.5, -0.5, 0.5) first, then (0.5, -0.5, 0.5).
        addQuad(*m, c - f.u * h - f.v * h, c + f.u * h - f.v * h, c + f.u * h + f.v * h, c - f.u * h + f.v * h, f.n);
    }
    m->Finish("primitive:cube");
    return m;
}

std::unique_ptr<Mesh> Primitives::Sphere(int segments, int rings) {
    auto m = std::make_unique<Mesh>();
    for (int r = 0; r <= rings; ++r) {
        float v = float(r) / float(rings);
        float theta = v * glm::pi<float>();
        // The inclusive bound repeats the first column at the end of each ring, in the same place
        // but with u = 1 instead of 0; without it the last strip would run the texture backwards.
        // The defaults give 25 x 17 = 425 vertices.
        for (int s = 0; s <= segments; ++s) {
            float u = float(s) / float(segments);
            float phi = u * glm::two_pi<float>();
            glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi));
            m->positions.push_back(n * 0.5f);
            m->normals.push_back(n);
            m->uvs.emplace_back(u, v);
        }
    }
    const uint32_t row = uint32_t(segments + 1);
    for (uint32_t r = 0; r < uint32_t(rings); ++r)
        for (uint32_t s = 0; s < uint32_t(segments); ++s) {
            uint32_t a = r * row + s;
            uint32_t b = a + row;
            // Two triangles per grid cell: with rows of 25, r = 1 and s = 2 give a = 27 and b =
            // 52, so 27-52-28 and 28-52-53. In the rows touching the poles one of the two
            // collapses to practically no area.
            m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    m->Finish("primitive:sphere");
    return m;
}

std::unique_ptr<Mesh> Primitives::Quad() {
    auto m = std::make_unique<Mesh>();
    const float h = 0.5f;
    // Seen from the -Z side with Y up, +X lies to the left, so the lower left corner is (h, -h).
    addQuad(*m, {h, -h, 0}, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {0, 0, -1});
    m->Finish("primitive:quad");
    return m;
}

std::unique_ptr<Mesh> Primitives::Cylinder(int segments) {
    auto m = std::make_unique<Mesh>();
    const float h = 0.5f;
    const float r = 0.5f;
    for (int s = 0; s < segments; ++s) {
        float a0 = glm::two_pi<float>() * float(s) / float(segments);
        float a1 = glm::two_pi<float>() * float(s + 1) / float(segments);
        glm::vec3 p0(std::cos(a0) * r, 0, -std::sin(a0) * r);
        glm::vec3 p1(std::cos(a1) * r, 0, -std::sin(a1) * r);
        // The normal at the middle angle is shared by the whole side panel, which makes the sides
        // look faceted rather than round.
        glm::vec3 n = glm::normalize(glm::vec3(std::cos((a0 + a1) * 0.5f), 0, -std::sin((a0 + a1) * 0.5f)));
        addQuad(*m, p0 + glm::vec3(0, -h, 0), p1 + glm::vec3(0, -h, 0), p1 + glm::vec3(0, h, 0), p0 + glm::vec3(0, h, 0), n);
        // Caps as fans of triangles around the centre.
        uint32_t base = uint32_t(m->positions.size());
        m->positions.insert(m->positions.end(), {glm::vec3(0, h, 0), p0 + glm::vec3(0, h, 0), p1 + glm::vec3(0, h, 0)});
        m->normals.insert(m->normals.end(), 3, glm::vec3(0, 1, 0));
        // p1 and p0 swap places compared with the top cap, which reverses the winding so that this
        // triangle faces down.
        m->positions.insert(m->positions.end(), {glm::vec3(0, -h, 0), p1 + glm::vec3(0, -h, 0), p0 + glm::vec3(0, -h, 0)});
        m->normals.insert(m->normals.end(), 3, glm::vec3(0, -1, 0));
        for (int k = 0; k < 6; ++k) {
            glm::vec3 p = m->positions[base + uint32_t(k)];
            // Maps the cap's -0.5 to 0.5 span onto 0 to 1, with the centre at (0.5, 0.5).
            m->uvs.emplace_back(p.x + 0.5f, p.z + 0.5f);
        }
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base + 3, base + 4, base + 5});
    }
    m->Finish("primitive:cylinder");
    return m;
}

}  // namespace eng
