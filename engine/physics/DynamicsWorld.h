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

    // Continuous collision detection sweeps a fast body once a step where Bullet sweeps it twice:
    // before the solver, to give it a contact ahead of where it is (a predictive contact, which
    // takes the blow of an impact in the step it happens), and after it, along the motion the
    // solver left it, to stop it at what it would pass through (clamping). Where the solver left
    // the motion as it was swept ahead (within half the swept sphere: gravity's pull over a step)
    // and the sweep ahead met nothing, the second sweep would meet nothing either and is left
    // out; a body that met something ahead, or that the solver turned, is swept again. False
    // gives Bullet's two sweeps.
    bool sweepOnce = true;

    // Joins bodies by their manifolds that hold contact points.
    class TouchIslands : public btSimulationIslandManager {
    public:
        void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    };

protected:
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;

private:
    TouchIslands touchIslands;
    // Awake kinematic bodies, asleep for Bullet while it builds the islands (where its waking
    // happens), with the activation state to give back.
    std::vector<std::pair<btRigidBody*, int>> quieted;
    // Bodies swept ahead this step that met nothing, with where the sweep ended.
    std::vector<std::pair<btRigidBody*, btVector3>> sweptClear;
    // Bodies whose second sweep is left out, with their motion threshold to give back.
    std::vector<std::pair<btRigidBody*, btScalar>> unswept;
};

}  // namespace eng
