#pragma once
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace eng {

// Bullet's sequential impulse solver with two changes that make settling shards cheaper.
//
// Iterations by island: each island is solved on its own (the world's solver info must not
// batch islands: m_minimumSolverBatchSize 1) with the most iterations any of its bodies asks
// for (a body asking for none takes the world's count), and never fewer than the world's count
// when joints hold the island together. A lone shard on the floor converges in a few
// iterations; a ragdoll or a stack of furniture keeps the full count.
//
// Rolling and spinning friction once per manifold: Bullet adds three torsional rows (spin about
// the normal, roll about two axes across it) for every contact point, each limited by that
// point's normal impulse. A torsional row acts on the relative angular velocity alone, so the
// rows of the points of one manifold (one normal) are the same row; they are set up once, on the
// point carrying the most load, with the limit of all of them (its friction scaled by the
// manifold's total normal impulse over its own, from the step before). A resting hull has four
// points: four times fewer torsional rows for the same resistance.
class IslandSolver : public btSequentialImpulseConstraintSolver {
public:
    // Reads the iterations a body asks for (0: the world's count).
    using AskedIterations = int (*)(const btCollisionObject&);
    explicit IslandSolver(AskedIterations asked) : asked(asked) {}

    // The iterations an island of these bodies gets, given the world's count.
    int IterationsFor(btCollisionObject* const* bodies, int numBodies, int numConstraints, int worldIterations) const;

    // Torsional friction once per manifold (on by default; off gives Bullet's rows per point).
    bool torsionOncePerManifold = true;

    // One solved island, kept while recording (diagnostics and tests).
    struct Group {
        int bodies = 0;
        int manifolds = 0;
        int constraints = 0;
        int iterations = 0;      // what the island was given (joints may ask for more of their own)
        int iterationsUsed = 0;  // the solver's passes over the island
        int torsionalRows = 0;   // rolling and spinning friction rows
    };
    void SetRecording(bool on) { recording = on; }
    const std::vector<Group>& Groups() const { return groups; }
    void ClearGroups() { groups.clear(); }

    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                        btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                        btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;

protected:
    void convertContacts(btPersistentManifold** manifolds, int numManifolds, const btContactSolverInfo& info) override;
    btScalar solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                               btPersistentManifold** manifolds, int numManifolds,
                                               btTypedConstraint** constraints, int numConstraints,
                                               const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

private:
    void convertOncePerManifold(btPersistentManifold& manifold, const btContactSolverInfo& info);

    AskedIterations asked;
    bool recording = false;
    int torsionalRows = 0;
    std::vector<Group> groups;
};

}  // namespace eng
