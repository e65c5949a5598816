#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace eng {
class MeshRenderer;
}

// How the weapon hanging ready looks, on the player's object: every weapon shows about the same
// size at the bottom centre (a big one hangs further along the view's line through the spawn point,
// so it stays where it is on the screen but never covers the room; an explosive a little lower),
// it bobs and sways gently, and a soft contact shadow sits right under it instead of its own shadow
// far below on the floor. Only the held weapon's pose changes; the throw takes it from wherever it
// hangs, as it always has.
class ReadyWeaponLook : public eng::Component {
    SH_COMPONENT(ReadyWeaponLook)
public:
    eng::Object* shadow = nullptr;   // a flat soft disc, moved under the held weapon
    float apparentRadius = 0.11f;    // a weapon's size (m) at the spawn point's distance
    float explosiveDrop = 0.05f;     // explosives hang this much lower (m)
    float bobHeight = 0.012f;        // m
    float bobSpeed = 2.1f;           // radians per second
    float swayDegrees = 6.0f;
    float shadowGap = 0.05f;         // m between the weapon's bottom and its shadow

    static void Reflect(eng::Fields<ReadyWeaponLook>& f);

    void OnUpdate() override;

    // The weapon being posed now (null while none hangs ready).
    const eng::Object* Held() const { return held; }
    // How far along the view line the held weapon is pushed (1: at the spawn point).
    float DistanceFactor() const { return distanceFactor; }

private:
    void take(eng::Object* weapon);
    void release();

    eng::Object* held = nullptr;
    std::vector<eng::MeshRenderer*> renderers;  // the held weapon's, with shadows switched off
    std::vector<bool> castShadows;
    glm::quat baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 centreOffset{0.0f};  // mesh centre relative to the weapon's node, world axes
    float radius = 0.1f;
    float bottom = 0.1f;           // from the centre down to the lowest point
    float distanceFactor = 1.0f;
    float time = 0.0f;
};
