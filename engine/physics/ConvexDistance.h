#pragma once
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cstdint>

class btConvexShape;

namespace eng {

// The distance between two convex shapes (hulls, boxes, spheres, capsules) as a pair of them
// asks for it step after step. Each shape is a core (the hull's points, the box inside its
// margin, the sphere's centre, the capsule's segment) grown by its margin, as Bullet has it;
// the closest points of the cores are found with GJK, the margins added afterwards.
//
// A pair lives as long as its shapes overlap in the broadphase and moves little from one step to
// the next, so the search starts from the corners that were closest last time (which of each
// shape's corners, looked up again at the new poses): most queries end after one or two support
// searches where a cold start takes ten. The start only shortens the search; every answer is
// checked against the shapes as they are now, so it is the one a cold start gives.
//
// Cores that touch or overlap need a penetration depth, which this does not work out: the caller
// asks Bullet's GJK and EPA then, as it always did.
class ConvexDistance {
public:
    enum class Outcome {
        Beyond,   // the cores are farther apart than asked: `axis` shows it
        Near,     // closest points found
        Overlap,  // the cores touch or overlap, or the search gave up: ask a penetration solver
    };
    struct Closest {
        btVector3 normalOnB{0, 0, 1};  // unit, world, from B towards A
        btVector3 pointOnB{0, 0, 0};   // on B's outside (the core grown by its margin), world
        btScalar distance = 0;         // between the outsides; negative when the margins overlap
        btVector3 axis{0, 0, 1};       // unit, world, from B towards A: the last search direction
    };

    // Whether both shapes are of the kinds this knows.
    static bool Handles(const btConvexShape& shape);

    // The closest points of A and B, or Beyond when their cores are farther apart than `coreReach`.
    Outcome Find(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb,
                 btScalar coreReach, Closest& out);

    // The next search starts cold.
    void Forget() { kept = 0; }

    // Support searches of the last Find (for tests and measurements).
    int searches() const { return lastSearches; }

    // The cores closer than this count as touching (m).
    static constexpr btScalar TouchingCores = btScalar(1e-4);

private:
    // The corners of the last simplex, by their index in each shape.
    int32_t keptA[4] = {0, 0, 0, 0};
    int32_t keptB[4] = {0, 0, 0, 0};
    int kept = 0;
    int lastSearches = 0;
    btVector3 lastAxis{0, 0, 0};  // in B's frame
};

}  // namespace eng
