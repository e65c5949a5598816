#pragma once
#include "engine/scene/Reflect.h"
#include "engine/sequence/Sequence.h"
#include "game/throwing/Thrown.h"

namespace eng {
class ParticleSystem;
}

// An explosive weapon (bomb, dynamite, grenade, barrel, C4, ...): a thrown weapon whose first
// contact lights a fuse. `explosionTimer` seconds later it explodes where it lies then, once, and
// is hidden unless it is meant to remain.
class Explosive : public Thrown {
    SH_COMPONENT(Explosive)
public:
    // ----- authored -----
    eng::ParticleSystem* explosionEffect = nullptr;  // a child of the weapon until it plays
    float explosionForce = 0.0f;
    float explosionRadius = 0.0f;                    // world units
    float damage = 0.0f;                             // at the centre, before the fall-off
    float percentageAffected = 0.0f;                 // share of `damage` that falls off with distance
    float explosionTimer = 0.0f;                     // seconds from the first contact to the explosion
    bool remainAfterExplosion = false;               // false: hidden after exploding

    // ----- state -----
    bool exploded = false;  // the countdown has started; it never starts again

    static void Reflect(eng::Fields<Explosive>& f);

    // The contact handling of every thrown weapon, then the countdown on the first contact.
    void OnContact(const eng::Contact& contact) override;

private:
    eng::Sequence Explode();
};
