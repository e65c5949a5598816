/*
 * Refuses a broadphase pair at the first rule that fails: the group and mask test both ways, then
 * ProxyInfo::Pairs, then the layers a kinematic body passes through.
 */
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
    // An object without a ProxyInfo is paired by its masks alone.
    if (!ia || !ib) return true;
    if (!ProxyInfo::Pairs(*ia, *ib)) return false;
    // The filter group of an object is its layer's bit.
    auto passes = [this](const ProxyInfo& k, const btBroadphaseProxy* kp, const btBroadphaseProxy* other) {
        if (k.kind != ProxyInfo::Kind::Kinematic || k.trigger) return false;
        const uint32_t group = uint32_t(kp->m_collisionFilterGroup);
        // __builtin_ctz is undefined for 0; a group of 1 << 9 gives layer 9.
        if (group == 0) return false;
        const int layer = __builtin_ctz(group);
        return (kinematicIgnore[size_t(layer)] & uint32_t(other->m_collisionFilterGroup)) != 0;
    };
    // Asked both ways, as the kinematic object may be either proxy and its ignore row works in one
    // direction.
    return !passes(*ia, proxy0, proxy1) && !passes(*ib, proxy1, proxy0);
}

}  // namespace eng
