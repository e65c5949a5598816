#include "engine/physics/HullPairs.h"

#include "engine/physics/ConvexDistance.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPolyhedralContactClipping.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <LinearMath/btAlignedAllocator.h>
#include <LinearMath/btConvexHullComputer.h>

#include <initializer_list>
#include <new>
#include <vector>

namespace eng {

namespace {

// A hull shape whose faces were looked for (found or not), in the shape's second user index.
constexpr int FacesLookedFor = 0x46414345;

// The closest points of the pair as GJK reports them (one pair of points, or none when the
// shapes are farther apart than it was asked to look).
struct Closest : public btDiscreteCollisionDetectorInterface::Result {
    btVector3 normalOnB{0, 0, 0};
    btVector3 pointOnB{0, 0, 0};
    btScalar distance = BT_LARGE_FLOAT;
    bool found = false;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normal, const btVector3& point, btScalar depth) override {
        normalOnB = normal;
        pointOnB = point;
        distance = depth;
        found = true;
    }
};

// Clipped points lie on the faces of the shapes' cores. A hull's outside is its margin beyond
// them (a box's faces are its outside already): each point moves onto B's outside, and the depth
// counts both margins.
struct OnTheOutside : public btDiscreteCollisionDetectorInterface::Result {
    btManifoldResult* out;
    btScalar marginA, marginB, reach;
    int added = 0;
    OnTheOutside(btManifoldResult* result, btScalar a, btScalar b, btScalar within)
        : out(result), marginA(a), marginB(b), reach(within) {}
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB, btScalar depth) override {
        const btScalar outside = depth - marginA - marginB;
        if (outside > reach) return;
        out->addContactPoint(normalOnB, pointOnB + normalOnB * marginB, outside);
        ++added;
    }
};

const btConvexPolyhedron* facesOf(const btConvexShape* shape) {
    const int type = shape->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != CONVEX_HULL_SHAPE_PROXYTYPE) return nullptr;
    return static_cast<const btPolyhedralConvexShape*>(shape)->getConvexPolyhedron();
}

bool isRound(const btConvexShape* shape) {
    const int type = shape->getShapeType();
    return type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

// How far the faces of a shape's core lie inside its outside.
btScalar faceMargin(const btConvexShape* shape) {
    return shape->getShapeType() == BOX_SHAPE_PROXYTYPE ? btScalar(0) : shape->getMargin();
}

class HullPairAlgorithm : public btActivatingCollisionAlgorithm {
public:
    HullPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                      const btCollisionObjectWrapper* body1, btConvexPenetrationDepthSolver* solver)
        : btActivatingCollisionAlgorithm(ci, body0, body1),
          manifold(ci.m_manifold),
          info(ci),
          penetration(solver) {}

    ~HullPairAlgorithm() override {
        if (turned) {
            turned->~btConvexConvexAlgorithm();
            btAlignedFree(turned);
        }
        if (ownManifold && manifold) m_dispatcher->releaseManifold(manifold);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override {
        if (!manifold) {
            manifold = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
            ownManifold = true;
        }
        result->setPersistentManifold(manifold);
        const auto* a = static_cast<const btConvexShape*>(body0->getCollisionShape());
        const auto* b = static_cast<const btConvexShape*>(body1->getCollisionShape());
        const btTransform& ta = body0->getWorldTransform();
        const btTransform& tb = body1->getWorldTransform();
        const btScalar reach = manifold->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
        HullPairs::Counts& counts = HullPairs::counts();

        // Still apart along the axis that parted them last time: nothing is within reach.
        if (apart && gapAlong(apartAxis, a, b, ta, tb) > reach) {
            ++counts.skipped;
            finish(result);
            return;
        }
        apart = false;

        // At rest against each other since the last look: the points found then still hold (the
        // manifold works out their depths from where the shapes are now).
        if (lookedAt && ownManifold && manifold->getNumContacts() && stillSince(ta, tb)) {
            ++counts.kept;
            finish(result);
            return;
        }
        lookedAt = false;

        const btConvexPolyhedron* facesA = facesOf(a);
        const btConvexPolyhedron* facesB = facesOf(b);
        // A sphere or a capsule meets the other shape in one point at a time, as in Bullet.
        const bool round = isRound(a) || isRound(b);
        if (!round && (!facesA || !facesB)) {
            lookFromTurnedPoses(body0, body1, dispatchInfo, result);
            return;
        }

        ++counts.queries;
        const btScalar lookTo = a->getMargin() + b->getMargin() + reach;
        Closest closest;
        btVector3 axis(0, 0, 0);
        ConvexDistance::Closest near;
        switch (distance.Find(*a, ta, *b, tb, lookTo, near)) {
            case ConvexDistance::Outcome::Beyond:
                axis = near.axis;
                break;
            case ConvexDistance::Outcome::Near:
                closest.addContactPoint(near.normalOnB, near.pointOnB, near.distance);
                break;
            case ConvexDistance::Outcome::Overlap: {
                // The cores touch: the depth from Bullet's GJK and EPA.
                ++counts.deep;
                btVoronoiSimplexSolver simplex;
                btGjkPairDetector gjk(a, b, &simplex, penetration);
                btGjkPairDetector::ClosestPointInput input;
                input.m_maximumDistanceSquared = lookTo * lookTo;
                input.m_transformA = ta;
                input.m_transformB = tb;
                gjk.getClosestPoints(input, closest, dispatchInfo.m_debugDraw);
                if (!closest.found) axis = gjk.getCachedSeparatingAxis();
                break;
            }
        }

        if (!closest.found || closest.distance > reach) {
            // Apart: keep the axis if it shows them apart now (it is checked, not trusted).
            if (closest.found) axis = closest.normalOnB;
            if (axis.length2() > btScalar(1e-12)) {
                axis.normalize();
                if (gapAlong(axis, a, b, ta, tb) > reach) {
                    apart = true;
                    apartAxis = axis;
                }
            }
            finish(result);
            return;
        }

        if (round) {
            result->addContactPoint(closest.normalOnB, closest.pointOnB, closest.distance);
            finish(result);
            return;
        }

        // Just come to touch: the closest point only, as Bullet finds it; the face follows in the
        // next step. The blow of an impact (what breaks things) is then what it always was, and
        // the frame in which a room breaks into hundreds of touching shards costs what it did.
        if (manifold->getNumContacts() == 0) {
            result->addContactPoint(closest.normalOnB, closest.pointOnB, closest.distance);
            finish(result);
            return;
        }

        // Touching: B's face that meets the normal clipped against A's facing face. The points
        // that no longer hold (a sliding shard's, left behind) go first: a full manifold would
        // otherwise keep them in place of the new face's points, which it takes one by one, and
        // the shard would ride on the two of them that got in, tipping and digging in its edge.
        finish(result);
        ++counts.clipped;
        const btScalar ma = faceMargin(a);
        const btScalar mb = faceMargin(b);
        OnTheOutside outside(result, ma, mb, reach);
        const btScalar coreDistance = closest.distance + ma + mb;
        btPolyhedralContactClipping::clipHullAgainstHull(closest.normalOnB, *facesA, *facesB, ta, tb,
                                                         coreDistance - reach, reach + ma + mb, clipIn, clipOut,
                                                         outside);
        // Nothing clipped (an edge or a corner meeting the other's face at a slant): the closest point.
        if (outside.added == 0) result->addContactPoint(closest.normalOnB, closest.pointOnB, closest.distance);
        lookedAt = true;
        lookedFromA = ta;
        lookedFromB = tb;
        if (discA < 0) {
            discA = a->getAngularMotionDisc();
            discB = b->getAngularMotionDisc();
        }
        finish(result);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return btScalar(1);
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold && ownManifold) manifolds.push_back(manifold);
    }

private:
    // The gap between the shapes' outsides along a unit axis pointing from B to A: a lower bound of
    // their distance (negative when they overlap along it).
    static btScalar gapAlong(const btVector3& axis, const btConvexShape* a, const btConvexShape* b,
                             const btTransform& ta, const btTransform& tb) {
        const btVector3 onA = ta(a->localGetSupportVertexWithoutMarginNonVirtual((-axis) * ta.getBasis()));
        const btVector3 onB = tb(b->localGetSupportVertexWithoutMarginNonVirtual(axis * tb.getBasis()));
        return axis.dot(onA - onB) - a->getMargin() - b->getMargin();
    }

    // Whether neither shape moved by more than a hair since the last look: how far its origin
    // went, plus how far its turn took a point a shape's width (its motion disc) from the origin.
    bool stillSince(const btTransform& ta, const btTransform& tb) const {
        auto moved = [](const btTransform& then, const btTransform& now, btScalar disc) {
            const btScalar along = (now.getOrigin() - then.getOrigin()).length();
            // The trace of the turn between the two bases: 1 + 2 cos(angle).
            btScalar trace = 0;
            for (int r = 0; r < 3; ++r) trace += then.getBasis()[r].dot(now.getBasis()[r]);
            const btScalar cosine = btMin(btScalar(1), (trace - 1) * btScalar(0.5));
            const btScalar angle = btAcos(btMax(btScalar(-1), cosine));
            return along + angle * disc;
        };
        return moved(lookedFromA, ta, discA) + moved(lookedFromB, tb, discB) < HullPairs::StillWithin;
    }

    void finish(btManifoldResult* result) {
        if (ownManifold && manifold->getNumContacts()) result->refreshContactPoints();
    }

    void lookFromTurnedPoses(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                             const btDispatcherInfo& dispatchInfo, btManifoldResult* result) {
        ++HullPairs::counts().turned;
        if (!turned) {
            btCollisionAlgorithmConstructionInfo ci = info;
            ci.m_manifold = manifold;
            turned = new (btAlignedAlloc(sizeof(btConvexConvexAlgorithm), 16)) btConvexConvexAlgorithm(
                manifold, ci, body0, body1, penetration, HullPairs::TurnedPoses, HullPairs::FewPoints);
        }
        // It shares this pair's manifold and leaves dropping the points that no longer hold to us.
        turned->processCollision(body0, body1, dispatchInfo, result);
        finish(result);
    }

    btPersistentManifold* manifold;
    bool ownManifold = false;
    btCollisionAlgorithmConstructionInfo info;
    btConvexPenetrationDepthSolver* penetration;
    ConvexDistance distance;
    btConvexConvexAlgorithm* turned = nullptr;
    bool apart = false;
    btVector3 apartAxis{0, 1, 0};
    // The poses at the last look that found them touching.
    bool lookedAt = false;
    btTransform lookedFromA, lookedFromB;
    btScalar discA = -1, discB = -1;
    btVertexArray clipIn, clipOut;
};

}  // namespace

HullPairs::Counts& HullPairs::counts() {
    static Counts c;
    return c;
}

btCollisionAlgorithm* HullPairs::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                          const btCollisionObjectWrapper* body0,
                                                          const btCollisionObjectWrapper* body1) {
    // Larger than the dispatcher's pool elements: from the heap, which the dispatcher frees
    // (it frees what is not from its pool with btAlignedFree).
    void* memory = btAlignedAlloc(sizeof(HullPairAlgorithm), 16);
    return new (memory) HullPairAlgorithm(ci, body0, body1, penetration);
}

void GiveBoxFaces(btBoxShape& box) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    btConvexPolyhedron faces;
    for (int i = 0; i < 8; ++i)
        faces.m_vertices.push_back(btVector3(i & 1 ? half.x() : -half.x(), i & 2 ? half.y() : -half.y(),
                                             i & 4 ? half.z() : -half.z()));
    // Each side's corners counter-clockwise seen from outside: along the two other axes (j, k),
    // with j × k along the side's axis, the corners (−,−), (+,−), (+,+), (−,+); reversed on the
    // negative side.
    for (int axis = 0; axis < 3; ++axis) {
        const int j = (axis + 1) % 3, k = (axis + 2) % 3;
        for (int sign : {1, -1}) {
            btFace face;
            const int signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int c = 0; c < 4; ++c) {
                const int (&s)[2] = signs[sign > 0 ? c : 3 - c];
                int corner = 0;
                if (sign > 0) corner |= 1 << axis;
                if (s[0] > 0) corner |= 1 << j;
                if (s[1] > 0) corner |= 1 << k;
                face.m_indices.push_back(corner);
            }
            btVector3 normal(0, 0, 0);
            normal[axis] = btScalar(sign);
            face.m_plane[0] = normal.x();
            face.m_plane[1] = normal.y();
            face.m_plane[2] = normal.z();
            face.m_plane[3] = -half[axis];
            faces.m_faces.push_back(face);
        }
        btVector3 edge(0, 0, 0);
        edge[axis] = 1;
        faces.m_uniqueEdges.push_back(edge);
    }
    // What Bullet's own separating-axis test reads besides the faces (the clipping reads only the
    // faces), set directly: working it out from the faces costs far more than a box is worth.
    faces.m_localCenter.setValue(0, 0, 0);
    faces.m_extents = half;
    faces.mC.setValue(0, 0, 0);
    faces.mE = half;
    faces.m_radius = btMin(half.x(), btMin(half.y(), half.z()));
    box.setPolyhedralFeatures(faces);
}

bool HullFacesOf(const btVector3* points, int count, btConvexPolyhedron& faces, std::vector<int>* corners) {
    if (count < 4) return false;
    btConvexHullComputer hull;
    hull.compute(&points[0].x(), int(sizeof(btVector3)), count, btScalar(0), btScalar(0));
    const int cornerCount = hull.vertices.size();
    if (cornerCount < 4 || hull.faces.size() < 4 || hull.original_vertex_index.size() != cornerCount) return false;
    // The corners as the points themselves (the computation rounds them).
    // Of equal points the first, which is the one a support query answers with.
    std::vector<int> original(static_cast<size_t>(cornerCount));
    faces.m_vertices.resize(0);
    btVector3 inside(0, 0, 0);
    for (int v = 0; v < cornerCount; ++v) {
        int i = hull.original_vertex_index[v];
        if (i < 0 || i >= count) return false;
        for (int j = 0; j < i; ++j)
            if (points[j] == points[i]) {
                i = j;
                break;
            }
        original[size_t(v)] = i;
        faces.m_vertices.push_back(points[i]);
        inside += points[i];
    }
    inside /= btScalar(cornerCount);
    faces.m_faces.resize(0);
    for (int f = 0; f < hull.faces.size(); ++f) {
        btFace face;
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* e = first;
        do {
            face.m_indices.push_back(e->getTargetVertex());
            e = e->getNextEdgeOfFace();
        } while (e != first && face.m_indices.size() <= cornerCount);
        const int n = face.m_indices.size();
        if (n < 3) continue;
        // The normal from the whole outline (Newell's sum), so that a thin face's is sound too.
        btVector3 normal(0, 0, 0), centre(0, 0, 0);
        for (int i = 0; i < n; ++i) {
            const btVector3& p = faces.m_vertices[face.m_indices[i]];
            const btVector3& q = faces.m_vertices[face.m_indices[(i + 1) % n]];
            normal += btVector3((p.y() - q.y()) * (p.z() + q.z()), (p.z() - q.z()) * (p.x() + q.x()),
                                (p.x() - q.x()) * (p.y() + q.y()));
            centre += p;
        }
        if (normal.length2() < btScalar(1e-24)) continue;
        normal.normalize();
        // Outward, with the corners counter-clockwise seen from outside, as the clipping expects.
        if (normal.dot(centre / btScalar(n) - inside) < 0) {
            normal = -normal;
            for (int i = 0, j = n - 1; i < j; ++i, --j) face.m_indices.swap(i, j);
        }
        btScalar offset = -BT_LARGE_FLOAT;
        for (int i = 0; i < n; ++i) offset = btMax(offset, normal.dot(faces.m_vertices[face.m_indices[i]]));
        face.m_plane[0] = normal.x();
        face.m_plane[1] = normal.y();
        face.m_plane[2] = normal.z();
        face.m_plane[3] = -offset;
        faces.m_faces.push_back(face);
    }
    if (faces.m_faces.size() < 4) return false;
    if (corners) {
        corners->clear();
        std::vector<char> isCorner(size_t(count), 0);
        for (int i : original) isCorner[size_t(i)] = 1;
        for (int i = 0; i < count; ++i)
            if (isCorner[size_t(i)]) corners->push_back(i);
    }
    return true;
}

bool NeedsHullFaces(const btCollisionShape& shape) {
    if (shape.getShapeType() != CONVEX_HULL_SHAPE_PROXYTYPE) return false;
    const auto& hull = static_cast<const btConvexHullShape&>(shape);
    return !hull.getConvexPolyhedron() && hull.getUserIndex2() != FacesLookedFor;
}

bool GiveHullFaces(btConvexHullShape& hull) {
    if (hull.getConvexPolyhedron()) return true;
    if (hull.getUserIndex2() == FacesLookedFor) return false;
    hull.setUserIndex2(FacesLookedFor);
    // Faces are of the unscaled points (our hulls are built at their scale).
    if (hull.getLocalScalingNV() != btVector3(1, 1, 1)) return false;
    btConvexPolyhedron faces;
    if (!HullFacesOf(hull.getUnscaledPoints(), hull.getNumPoints(), faces, nullptr)) return false;
    hull.setPolyhedralFeatures(faces);
    return true;
}

}  // namespace eng
