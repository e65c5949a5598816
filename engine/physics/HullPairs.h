#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/NarrowPhaseCollision/btConvexPenetrationDepthSolver.h>

namespace eng {

// Contacts of a convex hull with a hull or a box. Bullet finds one new contact point per step
// for such a pair; a small hull with a thin margin landing on a face then rocks on its corners,
// sinks into what it lies on and never comes to rest. Here a pair that touches with fewer than
// three points also looks from slightly turned poses in the same step (Bullet's multipoint
// contacts), so that the whole face is found at once. Pairs that do not touch, or have their
// points, cost what they cost before.
class HullPairs : public btCollisionAlgorithmCreateFunc {
public:
    explicit HullPairs(btConvexPenetrationDepthSolver* solver) : penetration(solver) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;

    // Poses tried per step while a touching pair has fewer than `fewPoints` points.
    static constexpr int TurnedPoses = 2;
    static constexpr int FewPoints = 3;

private:
    btConvexPenetrationDepthSolver* penetration;
};

}  // namespace eng
