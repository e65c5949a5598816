#include "game/ui/HapticManager.h"

#include "engine/haptics/Haptics.h"

namespace {
// Every pulse is the same middle sharpness; only its strength tells events apart.
constexpr float kSharpness = 0.5f;
}  // namespace

void HapticManager::Reflect(eng::Fields<HapticManager>& f) {
    f.Field("minVibrationIntensity", &HapticManager::minVibrationIntensity)
        .Field("maxVibrationIntensity", &HapticManager::maxVibrationIntensity);
}

void HapticManager::OnStart() { hapticManager = this; }

void HapticManager::OnDestroy() {
    if (hapticManager == this) hapticManager = nullptr;
}

void HapticManager::PlayImpact(float weight) {
    if (hapticManager) hapticManager->playImpact(weight);
}

void HapticManager::PlayBreaking(float hitPoints, BreakableType breakableType) {
    if (hapticManager) hapticManager->playBreaking(hitPoints, breakableType);
}

void HapticManager::PlayExplosion(float damage) {
    if (hapticManager) hapticManager->playExplosion(damage);
}

void HapticManager::playImpact(float weight) { pulse(RangePosition(weight, minWeight, maxWeight)); }

void HapticManager::playBreaking(float hitPoints, BreakableType) {
    // Every kind vibrates by its size alone; only the sound tells furniture from small things.
    pulse(RangePosition(hitPoints, minHitPoints, maxHitPoints));
}

void HapticManager::playExplosion(float damage) {
    pulse(RangePosition(damage, minExplosionDamage, maxExplosionDamage));
}

void HapticManager::pulse(float position) const {
    eng::Haptics::Pulse(Mix(minVibrationIntensity, maxVibrationIntensity, position), kSharpness);
}
