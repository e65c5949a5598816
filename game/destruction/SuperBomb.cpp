#include "game/destruction/SuperBomb.h"

#include "game/destruction/ActionsAfterImpact.h"
#include "game/ui/SoundManager.h"

namespace {
// The bomb's blast is the same in every room; with the whole damage falling off it deals 100 at the
// centre and nothing at 50 units.
constexpr float kForce = 200.0f;
constexpr float kRadius = 50.0f;
constexpr float kDamage = 100.0f;
constexpr float kPercentageAffected = 100.0f;
}  // namespace

void SuperBomb::DeactivateSelf() {
    // The bomb's own collider went off with the break, so the blast does not find the bomb itself.
    ActionsAfterImpact::Explode(object(), kForce, kRadius, kDamage, kPercentageAffected);
    // Only the sound: its breaking already vibrates like any breakable's.
    if (SoundManager::SoundEnabled) SoundManager::PlayExplosion(kDamage);
    Breakable::DeactivateSelf();
}
