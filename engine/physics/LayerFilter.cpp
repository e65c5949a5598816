#include "engine/physics/LayerFilter.h"

#include "engine/physics/ProxyInfo.h"

namespace eng {

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask)) return false;
    if (!(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask)) return false;
    auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    auto* ia = static_cast<const ProxyInfo*>(a->getUserPointer());
    auto* ib = static_cast<const ProxyInfo*>(b->getUserPointer());
    if (!ia || !ib) return true;
    return ProxyInfo::Pairs(*ia, *ib);
}

}  // namespace eng
