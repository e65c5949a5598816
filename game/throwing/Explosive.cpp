#include "game/throwing/Explosive.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "game/destruction/ActionsAfterImpact.h"
#include "game/ui/HapticManager.h"
#include "game/ui/SoundManager.h"

void Explosive::Reflect(eng::Fields<Explosive>& f) {
    f.Base<Thrown>()
        .Field("explosionEffect", &Explosive::explosionEffect)
        .Field("explosionForce", &Explosive::explosionForce)
        .Field("explosionRadius", &Explosive::explosionRadius)
        .Field("damage", &Explosive::damage)
        .Field("percentageAffected", &Explosive::percentageAffected)
        .Field("explosionTimer", &Explosive::explosionTimer)
        .Field("remainAfterExplosion", &Explosive::remainAfterExplosion);
}

void Explosive::OnContact(const eng::Contact& contact) {
    Thrown::OnContact(contact);
    // Bounces and rolling during the countdown must not light a second fuse.
    if (Enabled() && !exploded) Start(Explode());
}

eng::Sequence Explosive::Explode() {
    exploded = true;
    co_await eng::Seconds(explosionTimer);
    ActionsAfterImpact::PlayParticles(explosionEffect);
    if (HapticManager::HapticEnabled) HapticManager::PlayExplosion(damage);
    if (SoundManager::SoundEnabled) SoundManager::PlayExplosion(damage);
    // Centred where the weapon has come to lie after the wait, not where it first hit.
    ActionsAfterImpact::Explode(object(), explosionForce, explosionRadius, damage, percentageAffected);
    if (!remainAfterExplosion) object().SetActive(false);
}
