#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace eng {

// The geometry a mesh collider is built from: points in the mesh's own space and, for a
// triangle mesh, three indices per triangle (a convex hull uses the points only).
struct CollisionMesh {
    std::vector<glm::vec3> points;
    std::vector<uint32_t> indices;
};

}  // namespace eng
