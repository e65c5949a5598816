#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace eng {
class RigidBody;
}

// The box around the house (world axes, centred on its object plus `center`) that nothing may
// leave for good: a body that was inside and flies out of it (out of a window, through a wall)
// or falls below it is taken out of the game (its object hidden) and traced as `escaped`.
// Things that start outside (the garden, the street) may stay there while they are above the
// box's floor. One kill volume is active at a time, the last one enabled.
class KillVolume : public eng::Component {
    SH_COMPONENT(KillVolume)
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    static void Reflect(eng::Fields<KillVolume>& f);
    // What happens to a body that escaped: hidden, so its body leaves the world.
    static void Remove(eng::RigidBody& body);

    void OnEnable() override;
    void OnDisable() override;
};
