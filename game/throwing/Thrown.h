#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/sequence/Sequence.h"
#include "game/core/Enums.h"

namespace eng {
class RigidBody;
}

// A weapon in flight. It leaves the player without gravity, so the first stretch runs straight at
// what was tapped; gravity takes hold 0.2 s after the release or at the first contact, whichever
// comes first. The first contact also plays the impact sound and vibration, once per weapon.
// The weapon deals no damage itself: what it hits measures the contact's impulse.
class Thrown : public eng::Component {
    SH_COMPONENT(Thrown)
public:
    ThrowHeaviness throwHeaviness = ThrowHeaviness::Light;  // picks the throw sound
    eng::RigidBody* thisRigidbody = nullptr;
    bool collided = false;  // the first contact has happened; later ones are ignored

    static void Reflect(eng::Fields<Thrown>& f);

    // Started by the throw right after the release.
    void GravityAfterTime() { Start(gravityAfterTime()); }

    void OnCreate() override;
    // Every physics contact of the weapon; explosive weapons add their countdown to it.
    void OnContact(const eng::Contact& contact) override;

private:
    eng::Sequence gravityAfterTime();
};
