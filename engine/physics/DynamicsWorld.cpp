/*
 * Extends Bullet's step at three points: how bodies are grouped into islands, which sleepers a
 * kinematic body wakes, and whether a fast body is swept twice. Within a step Bullet calls
 * createPredictiveContacts, then the island manager, then solveConstraints, then
 * integrateTransforms, and the code relies on that order. The first leaves in sweptClear what the
 * last consumes; the lists hold raw body pointers and are refilled each step.
 */
#include "engine/physics/DynamicsWorld.h"

namespace eng {

namespace {

// Bodies without contact response, such as triggers, wake nothing.
bool wakesOthers(const btCollisionObject& o) {
    return o.isKinematicObject() && o.getActivationState() != ISLAND_SLEEPING && o.hasContactResponse();
}

}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // The base constructor made its own manager with Bullet's aligned allocator, hence the
    // explicit destructor call and btAlignedFree. Ownership is then cleared because the
    // replacement is a member, which the base destructor must not free.
    if (m_ownsIslandManager) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
    }
    m_islandManager = &touchIslands;
    m_ownsIslandManager = false;
}

DynamicsWorld::~DynamicsWorld() = default;

void DynamicsWorld::TouchIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    // As Bullet numbers the bodies (every body that is neither static nor kinematic gets a tag).
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    int index = 0;
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(btScalar(1));
    }
    // One element per tag handed out above, so tags 0 to index - 1 are valid.
    initUnionFind(index);
    for (int i = 0, n = dispatcher->getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        // False for static and kinematic bodies, which got no tag above and must not index the
        // union-find; they also never link two islands.
        if (a->mergesSimulationIslands() && b->mergesSimulationIslands())
            getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
    }
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    btDispatcher* dispatcher = getDispatcher();
    // Must run before the quieting below, since wakesOthers is false for a body in
    // ISLAND_SLEEPING.
    for (int i = 0, n = dispatcher->getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        auto* a = const_cast<btCollisionObject*>(m->getBody0());
        auto* b = const_cast<btCollisionObject*>(m->getBody1());
        if (wakesOthers(*a)) b->activate();
        if (wakesOthers(*b)) a->activate();
    }
    quieted.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
        quieted.emplace_back(body, body->getActivationState());
        // Forced, because setActivationState leaves a body marked DISABLE_DEACTIVATION as it is;
        // the restore is forced likewise.
        body->forceActivationState(ISLAND_SLEEPING);
    }
    btDiscreteDynamicsWorld::solveConstraints(info);
    for (auto& [body, state] : quieted) body->forceActivationState(state);
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    // Cleared before the early return, so integrateTransforms finds no entries when single sweeps
    // are off.
    sweptClear.clear();
    if (!sweepOnce || !getDispatchInfo().m_useContinuous) return;
    // The bodies Bullet has just swept (its test: awake, dynamic, convex, moving more than the
    // threshold in a step), with the end of the motion they were swept along.
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        const btScalar threshold = body->getCcdSquareMotionThreshold();
        if (threshold == 0 || !body->isActive() || body->isStaticOrKinematicObject()) continue;
        if (!body->getCollisionShape()->isConvex()) continue;
        body->predictIntegratedTransform(timeStep, predicted);
        if ((predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2() <= threshold) continue;
        sweptClear.emplace_back(body, predicted.getOrigin());
    }
    // Those that met something ahead are swept again after the solver.
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        // Bullet puts the swept body first in a predictive manifold.
        const btCollisionObject* met = m_predictiveManifolds[i]->getBody0();
        std::erase_if(sweptClear, [met](const auto& s) { return s.first == met; });
    }
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
    unswept.clear();
    btTransform predicted;
    for (auto& [body, sweptTo] : sweptClear) {
        if (!body->isActive()) continue;
        body->predictIntegratedTransform(timeStep, predicted);
        // With a swept radius of 0.1 the end may shift by 0.05: a shift of 0.03 gives 0.0009
        // against 0.0025 and skips the sweep. A radius of 0 demands an identical end.
        const btScalar slack = btScalar(0.5) * body->getCcdSweptSphereRadius();
        if ((predicted.getOrigin() - sweptTo).length2() > slack * slack) continue;
        unswept.emplace_back(body, body->getCcdMotionThreshold());
        // Bullet takes a zero threshold as no continuous detection, so the body is moved without a
        // sweep.
        body->setCcdMotionThreshold(0);
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    for (auto& [body, threshold] : unswept) body->setCcdMotionThreshold(threshold);
    sweptClear.clear();
}

}  // namespace eng
