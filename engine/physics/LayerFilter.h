#pragma once
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>

namespace eng {

// Decides which broadphase pairs exist: the layer matrix (as filter group and mask) and the
// pairing rules of ProxyInfo::Pairs. Pairs it refuses cost nothing later.
class LayerFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    // Per layer: the layers its kinematic bodies pass through (LayerMatrix's ignoreWhileKinematic).
    std::array<uint32_t, 32> kinematicIgnore{};
};

}  // namespace eng
