#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

// The house-exit trigger volume that moves with the player on the run out of the house: whatever
// whole breakable it runs into breaks at once, so the view crashes through what stands in the way.
// The pieces of what it breaks fly on ahead of it, the way the run carries them.
class EndSequenceCollider : public eng::Component {
    SH_COMPONENT(EndSequenceCollider)
public:
    // How much faster than the volume the pieces leave, and how much they are lifted (m/s).
    static constexpr float kCarry = 1.2f;
    static constexpr float kLift = 1.0f;

    void OnEnable() override;
    void OnUpdate() override;
    void OnTrigger(eng::Collider& other) override;

    // The volume's speed over the last frame (world units per second).
    glm::vec3 Velocity() const { return velocity; }

private:
    glm::vec3 lastPosition{0.0f};
    glm::vec3 velocity{0.0f};
};
