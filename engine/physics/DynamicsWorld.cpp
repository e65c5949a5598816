#include "engine/physics/DynamicsWorld.h"

namespace eng {

namespace {

bool wakesOthers(const btCollisionObject& o) {
    return o.isKinematicObject() && o.getActivationState() != ISLAND_SLEEPING && o.hasContactResponse();
}

}  // namespace

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    btDispatcher* dispatcher = getDispatcher();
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
        body->forceActivationState(ISLAND_SLEEPING);
    }
    btDiscreteDynamicsWorld::solveConstraints(info);
    for (auto& [body, state] : quieted) body->forceActivationState(state);
}

}  // namespace eng
