#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/NarrowPhaseCollision/btConvexPenetrationDepthSolver.h>

#include <cstdint>

#include <vector>

class btBoxShape;
class btCollisionShape;
class btConvexHullShape;
class btConvexPolyhedron;
#include <LinearMath/btVector3.h>


namespace eng {

// Contacts of a convex hull with a hull, a box, a sphere or a capsule, and of a box with a capsule.
//
// Bullet finds one new contact point per step for such a pair; a small hull with a thin margin
// landing on a face then rocks on its corners, sinks into what it lies on and never comes to
// rest. Here one closest-point query (ConvexDistance, which starts where the pair's last query
// ended; Bullet's GJK and EPA when the cores overlap) gives the pair's normal, and the
// face of one shape that meets it is clipped against the facing face of the other: the whole
// touching face's points come in one step (the second step of touching: in the first, a pair has
// the closest point only, as before, so that the blow of an impact, which is what breaks things,
// is what it was). Both shapes need their faces (GiveBoxFaces,
// GiveHullFaces, done when the shape is built, ahead of the frame it joins the world); a pair
// without them looks from slightly turned poses instead (Bullet's multipoint contacts). A sphere
// or a capsule meets the other shape in the closest point, one a step, as in Bullet.
//
// A pair found touching whose shapes have since moved by less than `StillWithin` (a point of
// either shape, at most) keeps the points it found, as the manifold updates their depths: resting
// shards wait for sleep without a query each step.
//
// A pair that was found apart keeps the axis that told it so; while the shapes are still farther
// apart than the contact distance along that axis, the next steps skip the query (the axis proves
// that no point is within reach, so the outcome is the same).
class HullPairs : public btCollisionAlgorithmCreateFunc {
public:
    explicit HullPairs(btConvexPenetrationDepthSolver* solver) : penetration(solver) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;

    // Pairs without faces: poses tried per step while a touching pair has fewer than `FewPoints` points.
    static constexpr int TurnedPoses = 2;
    static constexpr int FewPoints = 3;
    // How far (m) the shapes of a touching pair may move, together, before it looks again.
    static constexpr float StillWithin = 0.0005f;

    // What the pairs did, for tests and measurements: closest-point queries run, steps a kept
    // axis saved one, steps a resting pair kept its points, face clips made, steps looked from
    // turned poses, queries whose cores touched (left to Bullet's GJK and EPA).
    struct Counts {
        uint64_t queries = 0;
        uint64_t skipped = 0;
        uint64_t kept = 0;
        uint64_t clipped = 0;
        uint64_t turned = 0;
        uint64_t deep = 0;
    };
    static Counts& counts();

private:
    btConvexPenetrationDepthSolver* penetration;
};

// Faces for the clipping above. A box's are made directly (its corners and six sides). A hull's
// take a hull computation, so they are made when the hull is built ahead, or a few per step
// after it joined the world (its pairs look from turned poses until then).
void GiveBoxFaces(btBoxShape& box);
// The faces of the hull of `points` (their corners are the points themselves); `corners`, if
// given, gets the indices of the points that are corners of the hull, in order. False if the
// points span no volume.
bool HullFacesOf(const btVector3* points, int count, btConvexPolyhedron& faces, std::vector<int>* corners);
// Gives a hull shape its faces. A hull is looked at once: false if it has none, or had none
// the first time.
bool GiveHullFaces(btConvexHullShape& hull);
// Whether a shape is a hull still to be looked at by GiveHullFaces.
bool NeedsHullFaces(const btCollisionShape& shape);

}  // namespace eng
