/*
 * Forwards each call to the current world, looked up anew every time, so no pointer to a world is
 * kept between calls.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace eng {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    // With no world this is false and `hit` stays as the caller passed it.
    return w && w->Raycast(origin, direction, maxDistance, layerMask, hit);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->OverlapSphere(centre, radius, layerMask) : std::vector<Collider*>{};
}

void Physics::PrepareAhead(Object& root) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->PrepareAhead(root);
}

}  // namespace eng
