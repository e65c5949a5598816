#pragma once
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
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void solveConstraints(btContactSolverInfo& info) override;

private:
    // Awake kinematic bodies, asleep for Bullet while it builds the islands (where its waking
    // happens), with the activation state to give back.
    std::vector<std::pair<btRigidBody*, int>> quieted;
};

}  // namespace eng
