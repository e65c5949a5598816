/*
 * Solves groups of touching bodies with Bullet's sequential impulse solver, but with an iteration
 * count chosen per group and, if enabled, torsional friction gathered on one point per manifold.
 * solveGroup picks the count, sets empty manifolds aside and calls the base solver, which calls
 * back into convertContacts to build the rows and then into solveGroupCacheFriendlyIterations to
 * run them. The row count noted in that last step is what solveGroup records afterwards.
 */
#include "engine/physics/IslandSolver.h"

#include <algorithm>

namespace eng {

// A joint in the group, or one body whose asked count is zero or less, brings back the world's
// count. Otherwise the highest request wins: 4, 10 and 6 give 10, while 4 and 0 give
// worldIterations. An empty group also gets worldIterations.
int IslandSolver::IterationsFor(btCollisionObject* const* bodies, int numBodies, int numConstraints,
                                int worldIterations) const {
    if (numConstraints > 0) return worldIterations;
    int most = 0;
    for (int i = 0; i < numBodies; ++i) {
        const int want = asked(*bodies[i]);
        if (want <= 0) return worldIterations;
        most = std::max(most, want);
    }
    return most > 0 ? most : worldIterations;
}

btScalar IslandSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                  int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer, btDispatcher* dispatcher) {
    const int iterations = IterationsFor(bodies, numBodies, numConstraints, info.m_numIterations);
    // A manifold without points gives the solver nothing to do, and since islands are joined by
    // contact points its other body may belong to another island: solving it here as well would
    // write that body's velocity back twice (gravity added twice). Such manifolds stay out.
    int kept = 0;
    // Swapping rather than overwriting keeps every pointer in the caller's array; only their order
    // changes, with the manifolds to solve in front.
    for (int i = 0; i < numManifolds; ++i)
        if (manifolds[i]->getNumContacts() > 0) std::swap(manifolds[kept++], manifolds[i]);
    numManifolds = kept;
    btScalar result = 0;
    if (iterations == info.m_numIterations) {
        result = btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                                 numConstraints, info, debugDrawer, dispatcher);
    } else {
        // The caller's settings are const, so the changed count goes into a copy.
        btContactSolverInfo fewer = info;
        fewer.m_numIterations = iterations;
        result = btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                                 numConstraints, fewer, debugDrawer, dispatcher);
    }
    if (recording) {
        Group g;
        g.bodies = numBodies;
        g.manifolds = numManifolds;
        g.constraints = numConstraints;
        g.iterations = iterations;
        g.iterationsUsed = m_analyticsData.m_numIterationsUsed;
        g.torsionalRows = torsionalRows;
        groups.push_back(g);
    }
    return result;
}

btScalar IslandSolver::solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                                         btPersistentManifold** manifolds, int numManifolds,
                                                         btTypedConstraint** constraints, int numConstraints,
                                                         const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    // The rows are set up by now (and gone after the group is finished).
    torsionalRows = m_tmpSolverContactRollingFrictionConstraintPool.size();
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyIterations(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
}

void IslandSolver::convertContacts(btPersistentManifold** manifolds, int numManifolds, const btContactSolverInfo& info) {
    for (int i = 0; i < numManifolds; ++i) {
        // A single point has nothing to share, so it takes Bullet's usual path.
        if (torsionOncePerManifold && manifolds[i]->getNumContacts() > 1) convertOncePerManifold(*manifolds[i], info);
        else convertContact(manifolds[i], info);
    }
}

// Lets the point with the largest impulse carry the torsional friction of the whole manifold, by
// changing the coefficients just for the duration of convertContact.
void IslandSolver::convertOncePerManifold(btPersistentManifold& manifold, const btContactSolverInfo& info) {
    const int n = manifold.getNumContacts();
    btScalar rolling[MANIFOLD_CACHE_SIZE];
    btScalar spinning[MANIFOLD_CACHE_SIZE];
    int carrier = -1;
    int count = 0;
    btScalar total = 0;
    // Starting below zero lets a point with zero impulse become the carrier, so new contacts have
    // one too.
    btScalar most = -1;
    for (int i = 0; i < n; ++i) {
        const btManifoldPoint& cp = manifold.getContactPoint(i);
        // Saved ahead of the skips below, because the later loops write all n points.
        rolling[i] = cp.m_combinedRollingFriction;
        spinning[i] = cp.m_combinedSpinningFriction;
        // The points the solver takes (Bullet's test) that carry torsional friction.
        if (cp.getDistance() > manifold.getContactProcessingThreshold()) continue;
        if (!(rolling[i] > 0) && !(spinning[i] > 0)) continue;
        ++count;
        total += cp.m_appliedImpulse;
        if (cp.m_appliedImpulse > most) {
            most = cp.m_appliedImpulse;
            carrier = i;
        }
    }
    if (count < 2) {
        convertContact(&manifold, info);
        return;
    }
    // New points have no impulse yet: share alike.
    const btScalar scale = most > 0 ? total / most : btScalar(count);
    // Torsional friction is limited by coefficient times normal impulse. With impulses 6, 3 and 1
    // the scale is 10/6, so the carrier's limit matches a load of 10, the sum over the points if
    // their coefficients are equal.
    for (int i = 0; i < n; ++i) {
        btManifoldPoint& cp = manifold.getContactPoint(i);
        cp.m_combinedRollingFriction = i == carrier ? rolling[i] * scale : btScalar(0);
        cp.m_combinedSpinningFriction = i == carrier ? spinning[i] * scale : btScalar(0);
    }
    convertContact(&manifold, info);
    // The points persist across steps: left as they are, the next solve would scale the carrier
    // again and find the others at zero.
    for (int i = 0; i < n; ++i) {
        btManifoldPoint& cp = manifold.getContactPoint(i);
        cp.m_combinedRollingFriction = rolling[i];
        cp.m_combinedSpinningFriction = spinning[i];
    }
}

}  // namespace eng
