#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

namespace eng {

// A collider from mesh geometry: the convex hull of its points (always, on a rigid body), or
// for a static collider with `convex` off the triangles themselves.
//
// The geometry is `points` (+ `indices`, three per triangle) or, when `mesh` names a mesh asset,
// whatever meshProvider returns for that name. Shards are small hulls of 8–12 points (a mesh
// repeats its corners for every face; the hull takes each point once).
class MeshCollider : public Collider {
    SH_COMPONENT(MeshCollider)
public:
    std::vector<glm::vec3> points;
    std::vector<int> indices;
    std::string mesh;
    bool convex = false;

    static void Reflect(Fields<MeshCollider>& f) {
        f.Base<Collider>();
        f.Field("points", &MeshCollider::points);
        f.Field("indices", &MeshCollider::indices);
        f.Field("mesh", &MeshCollider::mesh);
        f.Field("convex", &MeshCollider::convex);
    }

    // Fills `out` with the collision geometry of a mesh asset; false if there is no such mesh.
    // Set by the module that owns mesh assets (the renderer).
    static inline std::function<bool(const std::string& name, CollisionMesh& out)> meshProvider;
    // The revision of a mesh asset's geometry (different for every mesh and after every change),
    // 0 if unknown. Hulls of a known revision are built once per scale and kept for the program's
    // life; without it every hull is built from the points again.
    static inline std::function<uint64_t(const std::string& name)> meshRevision;

protected:
    std::unique_ptr<BuiltShape> buildShape(const glm::vec3& scale, bool onBody) const override;
    // Loads the named mesh and keeps its hull at this scale (only hulls of named meshes are kept).
    void buildAhead(const glm::vec3& scale, bool onBody) const override;
};

}  // namespace eng
