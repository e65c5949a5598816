#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

// The house-exit trigger volume that moves with the player on the run out of the house: whatever
// whole breakable it runs into breaks at once, so the view crashes through what stands in the way.
class EndSequenceCollider : public eng::Component {
    SH_COMPONENT(EndSequenceCollider)
public:
    void OnTrigger(eng::Collider& other) override;
};
