#pragma once
#include "engine/scene/Reflect.h"
#include "game/core/Enums.h"
#include "game/ui/FeedbackManager.h"

// Short vibrations for impacts, breaking objects and explosions (a throw does not vibrate).
// One per scene; the class-wide operations reach the current scene's instance. Callers test
// HapticEnabled first.
class HapticManager : public FeedbackManager {
    SH_COMPONENT(HapticManager)
public:
    // The vibration switch: class-wide, so it keeps its value across scene loads; off at program start.
    static inline bool HapticEnabled = false;

    float minVibrationIntensity = 0.1f;
    float maxVibrationIntensity = 0.75f;

    static void Reflect(eng::Fields<HapticManager>& f);

    static void PlayImpact(float weight);
    static void PlayBreaking(float hitPoints, BreakableType breakableType);
    static void PlayExplosion(float damage);

    // The instance the class-wide operations use (empty between scenes).
    static HapticManager* Instance() { return hapticManager; }

    void OnStart() override;
    void OnDestroy() override;

private:
    void playImpact(float weight);
    void playBreaking(float hitPoints, BreakableType breakableType);
    void playExplosion(float damage);
    // One transient pulse at the intensity where `position` (0..1) lies in the authored range.
    void pulse(float position) const;

    // Points into the loaded scene, so it is cleared when its component goes with the scene.
    static inline HapticManager* hapticManager = nullptr;
};
