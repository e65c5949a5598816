#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/physics/BuiltShape.h"
#include "engine/physics/BulletConvert.h"
#include "engine/scene/Object.h"

namespace eng {

namespace {

// Hulls get a rounded margin for robust contacts; we shrink the hull by it first so that the
// outside stays where the points are. It is kept small because shards are only a few cm, and
// because the faces between pulled-in points stand out by up to the margin.
constexpr float HullMargin = 0.002f;

std::unique_ptr<btCollisionShape> makeHull(const std::vector<glm::vec3>& points) {
    auto shape = std::make_unique<btConvexHullShape>();
    glm::vec3 lo(1e30f), hi(-1e30f), centre(0.0f);
    for (const glm::vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        centre += p;
    }
    const glm::vec3 extent = hi - lo;
    if (points.size() < 4 || std::min({extent.x, extent.y, extent.z}) < 4.0f * HullMargin) {
        // Flat or degenerate point sets: use them as they are, with a hair of margin.
        for (const glm::vec3& p : points) shape->addPoint(ToBt(p), false);
        shape->setMargin(btScalar(0.0005));
        shape->recalcLocalAabb();
        return shape;
    }
    // Every point pulled in towards the centre by the margin, which the rounded margin then puts
    // back: the outside stays within the margin of where the points are. (An exact inset of the
    // hull costs a hull computation in exact arithmetic, far too slow for hundreds of shards
    // coming loose in one frame.)
    centre /= float(points.size());
    for (const glm::vec3& p : points) {
        const glm::vec3 d = p - centre;
        const float length = glm::length(d);
        const glm::vec3 q = length > 2.0f * HullMargin ? p - d * (HullMargin / length) : p;
        shape->addPoint(ToBt(q), false);
    }
    shape->setMargin(HullMargin);
    shape->recalcLocalAabb();
    return shape;
}

}  // namespace

std::unique_ptr<BuiltShape> MeshCollider::buildShape(const glm::vec3& scale, bool onBody) const {
    auto built = std::make_unique<BuiltShape>();
    CollisionMesh fromAsset;
    const std::vector<glm::vec3>* source = &points;
    std::vector<uint32_t> triangles(indices.begin(), indices.end());
    if (!mesh.empty()) {
        if (!meshProvider || !meshProvider(mesh, fromAsset)) {
            Log::Warn("MeshCollider on '" + object().Path() + "': no collision mesh '" + mesh + "'");
            // Nothing to collide with, but a shape all the same: a body must always have one.
            built->shape = std::make_unique<btEmptyShape>();
            return built;
        }
        source = &fromAsset.points;
        triangles = fromAsset.indices;
    }
    if (source->empty()) return built;

    std::vector<glm::vec3> scaled;
    scaled.reserve(source->size());
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& p : *source) {
        scaled.push_back(p * scale);
        lo = glm::min(lo, scaled.back());
        hi = glm::max(hi, scaled.back());
    }
    const glm::vec3 extent = glm::max(hi - lo, glm::vec3(1e-4f));
    built->volume = extent.x * extent.y * extent.z;

    bool validTriangles = triangles.size() >= 3 && triangles.size() % 3 == 0;
    for (uint32_t i : triangles)
        if (i >= scaled.size()) validTriangles = false;
    // A moving body cannot use a triangle mesh: it always gets the hull.
    if (onBody || convex || !validTriangles) {
        built->shape = makeHull(scaled);
        return built;
    }

    for (const glm::vec3& p : scaled) {
        built->vertices.push_back(p.x);
        built->vertices.push_back(p.y);
        built->vertices.push_back(p.z);
    }
    built->indices.assign(triangles.begin(), triangles.end());
    built->triangles = std::make_unique<btTriangleIndexVertexArray>(
        int(built->indices.size() / 3), built->indices.data(), int(3 * sizeof(int)), int(scaled.size()),
        built->vertices.data(), int(3 * sizeof(btScalar)));
    built->shape = std::make_unique<btBvhTriangleMeshShape>(built->triangles.get(), true);
    return built;
}

}  // namespace eng
