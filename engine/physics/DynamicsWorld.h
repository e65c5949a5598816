#pragma once
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <utility>
#include <vector>

namespace eng {

// Bullet's discrete dynamics world, with one change to waking. Bullet wakes every body that
// shares a contact manifold with an awake kinematic body, and a manifold exists as soon as the
// two bounds (grown by the contact margin) overlap, with or without contact points. A person
// whose animation moves its kinematic bones every step would so keep every shard lying near
// its feet awake for ever. Here an awake kinematic body wakes only the bodies it has contact
// points with: a bone that reaches a sleeping shard gets a point with it (the pair is checked,
// the bone being awake) and wakes it in that step, before the solver runs.
//
// Islands are joined by contact points, not by overlapping bounds. Bullet joins two bodies into
// one island as soon as their bounds (grown by the contact margin) overlap, so a floor strewn
// with shards became a few islands of dozens of bodies each, and one shard still rocking kept
// all of them awake, checked and solved. Here two bodies share an island when they touch (or a
// joint holds them), as they must for the solver; a body that comes to touch a sleeping one
// joins its island in that step, after the contacts are found and before the islands are built,
// and so wakes it. Two bodies touching are always in one island, so they sleep and wake
// together: what rests on a body that moves away was awake with it.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config);
    ~DynamicsWorld() override;

    void solveConstraints(btContactSolverInfo& info) override;

    // Joins bodies by their manifolds that hold contact points.
    class TouchIslands : public btSimulationIslandManager {
    public:
        void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    };

private:
    TouchIslands touchIslands;
    // Awake kinematic bodies, asleep for Bullet while it builds the islands (where its waking
    // happens), with the activation state to give back.
    std::vector<std::pair<btRigidBody*, int>> quieted;
};

}  // namespace eng
