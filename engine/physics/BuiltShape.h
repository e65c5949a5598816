#pragma once
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace eng {

// A collider's Bullet shape with whatever data the shape points into. A shape may be shared by
// several colliders (hulls of the same mesh at the same scale): nothing changes a shape once built,
// but for the contact faces a hull built without them is given later (see HullPairs).
struct BuiltShape {
    std::shared_ptr<btCollisionShape> shape;
    // Triangle data of a static mesh shape (Bullet keeps pointers into these).
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    // Rough volume (m³), to share a body's mass between its colliders.
    float volume = 0.0f;
};

}  // namespace eng
