#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/physics/BuiltShape.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/HullPairs.h"
#include "engine/scene/Object.h"

namespace eng {

namespace {

// Hulls get a rounded margin for robust contacts; we shrink the hull by it first so that the
// outside stays where the points are. It is kept small because shards are only a few cm, and
// because the faces between pulled-in points stand out by up to the margin.
constexpr float HullMargin = 0.002f;

// The points once each, in the order they first appear. Meshes repeat a corner for every face
// that meets there (each face has its own normal and uv), three times over on average; a hull
// walks all its points in every support query, so the repeats would only cost. Exact repeats
// only: which point of the hull answers a query is the same with or without them.
std::vector<glm::vec3> withoutRepeats(const std::vector<glm::vec3>& points) {
    std::vector<glm::vec3> out;
    out.reserve(points.size());
    // An open-addressed table of indices into `out`, at most half full. Equal points (-0 and 0
    // alike) hash alike; a point that is not equal to itself (NaN) is kept every time, as no
    // earlier point equals it.
    size_t size = 16;
    while (size < 2 * points.size()) size *= 2;
    std::vector<int32_t> table(size, -1);
    auto hashOf = [](const glm::vec3& p) {
        uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < 3; ++i) {
            const float f = p[i] == 0.0f ? 0.0f : p[i];
            uint32_t bits = 0;
            std::memcpy(&bits, &f, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
        return size_t(h ^ (h >> 32));
    };
    for (const glm::vec3& p : points) {
        size_t slot = hashOf(p) & (size - 1);
        bool seen = false;
        for (; table[slot] >= 0; slot = (slot + 1) & (size - 1))
            if (out[size_t(table[slot])] == p) {
                seen = true;
                break;
            }
        if (seen) continue;
        table[slot] = int32_t(out.size());
        out.push_back(p);
    }
    return out;
}

// A hull's points as Bullet takes them, with its margin.
struct HullPoints {
    std::vector<btVector3> points;
    btScalar margin = HullMargin;
    bool flat = false;  // spans (nearly) no volume: no faces
};

HullPoints hullOf(const std::vector<glm::vec3>& points) {
    HullPoints hull;
    glm::vec3 lo(1e30f), hi(-1e30f), centre(0.0f);
    for (const glm::vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        centre += p;
    }
    const glm::vec3 extent = hi - lo;
    const std::vector<glm::vec3> once = withoutRepeats(points);
    hull.points.reserve(once.size());
    if (points.size() < 4 || std::min({extent.x, extent.y, extent.z}) < 4.0f * HullMargin) {
        // Flat or degenerate point sets: use them as they are, with a hair of margin.
        for (const glm::vec3& p : once) hull.points.push_back(ToBt(p));
        hull.margin = btScalar(0.0005);
        hull.flat = true;
        return hull;
    }
    // Every point pulled in towards the centre by the margin, which the rounded margin then puts
    // back: the outside stays within the margin of where the points are. (An exact inset of the
    // hull costs a hull computation in exact arithmetic, far too slow for hundreds of shards
    // coming loose in one frame.) The centre is that of all the mesh's points, repeats included.
    centre /= float(points.size());
    for (const glm::vec3& p : once) {
        const glm::vec3 d = p - centre;
        const float length = glm::length(d);
        const glm::vec3 q = length > 2.0f * HullMargin ? p - d * (HullMargin / length) : p;
        hull.points.push_back(ToBt(q));
    }
    return hull;
}

std::shared_ptr<btConvexHullShape> hullShapeOf(const std::vector<btVector3>& points, btScalar margin) {
    auto shape = std::make_shared<btConvexHullShape>();
    for (const btVector3& p : points) shape->addPoint(p, false);
    shape->setMargin(margin);
    shape->recalcLocalAabb();
    return shape;
}

// Whether the hull being built is built ahead (before its collider joins the world), when the
// hull computation for its faces costs no frame anything.
bool buildingAhead = false;

// A hull built ahead gets its faces, for contacts that find a touching face at once (see
// HullPairs), and keeps only its corners: a support query walks every point, and the points
// inside the hull or on its faces never answer one. The corners are the given points themselves,
// in their order, so that a query answers as it did with all of them. One built as its collider
// joins the world (in the frame a shard comes loose) is left as it is: the world gives it its
// faces a few per step afterwards.
std::shared_ptr<btCollisionShape> makeHull(const HullPoints& hull) {
    btConvexPolyhedron faces;
    std::vector<int> corners;
    if (!buildingAhead || hull.flat ||
        !HullFacesOf(hull.points.data(), int(hull.points.size()), faces, &corners))
        return hullShapeOf(hull.points, hull.margin);
    std::vector<btVector3> kept;
    kept.reserve(corners.size());
    for (int i : corners) kept.push_back(hull.points[size_t(i)]);
    auto shape = hullShapeOf(kept, hull.margin);
    shape->setPolyhedralFeatures(faces);
    return shape;
}

// Hulls of named meshes, by the mesh's revision and the scale, one shape shared by every collider
// of that mesh at that scale: the shards of a room come loose by the hundred in one frame, and
// the same rooms are built again level after level.
struct HullKey {
    uint64_t revision;
    uint32_t scale[3];
    bool operator==(const HullKey&) const = default;
};
struct HullKeyHash {
    size_t operator()(const HullKey& k) const {
        uint64_t h = k.revision * 0x9E3779B97F4A7C15ull;
        for (uint32_t s : k.scale) h = (h ^ s) * 0x100000001B3ull;
        return size_t(h ^ (h >> 29));
    }
};
constexpr size_t HullCacheLimit = 16384;

struct CachedHull {
    std::shared_ptr<btCollisionShape> shape;
    float volume = 0.0f;
};

std::unordered_map<HullKey, CachedHull, HullKeyHash>& hullCache() {
    static std::unordered_map<HullKey, CachedHull, HullKeyHash> cache;
    return cache;
}

HullKey keyOf(uint64_t revision, const glm::vec3& scale) {
    HullKey k{revision, {}};
    for (int i = 0; i < 3; ++i) std::memcpy(&k.scale[i], &scale[i], sizeof(float));
    return k;
}

float volumeOf(const std::vector<glm::vec3>& scaled) {
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& p : scaled) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec3 extent = glm::max(hi - lo, glm::vec3(1e-4f));
    return extent.x * extent.y * extent.z;
}

}  // namespace

std::unique_ptr<BuiltShape> MeshCollider::buildShape(const glm::vec3& scale, bool onBody) const {
    auto built = std::make_unique<BuiltShape>();
    const bool hull = onBody || convex;
    // A named mesh seen before at this scale: its hull as it was built then.
    uint64_t revision = 0;
    if (hull && !mesh.empty() && meshRevision) revision = meshRevision(mesh);
    if (revision != 0) {
        auto it = hullCache().find(keyOf(revision, scale));
        if (it != hullCache().end()) {
            built->volume = it->second.volume;
            built->shape = it->second.shape;
            return built;
        }
    }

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
    for (const glm::vec3& p : *source) scaled.push_back(p * scale);
    built->volume = volumeOf(scaled);

    bool validTriangles = triangles.size() >= 3 && triangles.size() % 3 == 0;
    for (uint32_t i : triangles)
        if (i >= scaled.size()) validTriangles = false;
    // A moving body cannot use a triangle mesh: it always gets the hull.
    if (hull || !validTriangles) {
        built->shape = makeHull(hullOf(scaled));
        if (revision != 0) {
            if (hullCache().size() >= HullCacheLimit) hullCache().clear();
            hullCache().emplace(keyOf(revision, scale), CachedHull{built->shape, built->volume});
        }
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

void MeshCollider::buildAhead(const glm::vec3& scale, bool onBody) const {
    if (!(onBody || convex) || mesh.empty() || !meshRevision) return;
    // An unknown mesh is reported when the collider joins the world, not here as well.
    if (meshRevision(mesh) == 0) return;
    // The hull goes into the kept hulls; the later build finds it there.
    buildingAhead = true;
    buildShape(scale, onBody);
    buildingAhead = false;
}

}  // namespace eng
