#include "engine/physics/HullPairs.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <LinearMath/btAlignedAllocator.h>

#include <new>

namespace eng {

namespace {

// The plain algorithm owns the pair's manifold; a second one, made when first needed, looks from
// the turned poses too and adds their points to the same manifold.
class HullPairAlgorithm : public btConvexConvexAlgorithm {
public:
    HullPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                      const btCollisionObjectWrapper* body1, btConvexPenetrationDepthSolver* solver)
        : btConvexConvexAlgorithm(ci.m_manifold, ci, body0, body1, solver, 0, HullPairs::FewPoints),
          info(ci),
          penetration(solver) {}

    ~HullPairAlgorithm() override {
        if (turned) {
            turned->~btConvexConvexAlgorithm();
            btAlignedFree(turned);
        }
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override {
        // Decided on the points the pair had after the last step: a pair that comes to touch
        // is looked at from the turned poses from its second step on.
        const btPersistentManifold* manifold = getManifold();
        const int points = manifold ? manifold->getNumContacts() : 0;
        if (points == 0 || points >= HullPairs::FewPoints) {
            btConvexConvexAlgorithm::processCollision(body0, body1, dispatchInfo, result);
            return;
        }
        if (!turned) {
            btCollisionAlgorithmConstructionInfo ci = info;
            ci.m_manifold = const_cast<btPersistentManifold*>(manifold);
            turned = new (btAlignedAlloc(sizeof(btConvexConvexAlgorithm), 16)) btConvexConvexAlgorithm(
                ci.m_manifold, ci, body0, body1, penetration, HullPairs::TurnedPoses, HullPairs::FewPoints);
        }
        // The same look as the plain one, then the turned poses, on the manifold the plain one
        // owns; it drops the points that no longer hold, as the plain one does after its look.
        turned->processCollision(body0, body1, dispatchInfo, result);
        result->refreshContactPoints();
    }

private:
    btCollisionAlgorithmConstructionInfo info;
    btConvexPenetrationDepthSolver* penetration;
    btConvexConvexAlgorithm* turned = nullptr;
};

}  // namespace

btCollisionAlgorithm* HullPairs::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                          const btCollisionObjectWrapper* body0,
                                                          const btCollisionObjectWrapper* body1) {
    // Larger than the dispatcher's pool elements: from the heap, which the dispatcher frees
    // (it frees what is not from its pool with btAlignedFree).
    void* memory = btAlignedAlloc(sizeof(HullPairAlgorithm), 16);
    return new (memory) HullPairAlgorithm(ci, body0, body1, penetration);
}

}  // namespace eng
