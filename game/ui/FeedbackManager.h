#pragma once
#include "engine/scene/Component.h"

// Shared scaling of the feedback managers: how big an event is decides how loud it sounds and
// how hard it vibrates. The ranges are fixed; the outputs (volume, intensity) are authored on
// each manager.
class FeedbackManager : public eng::Component {
public:
    // impact: mass of the thrown weapon
    const float minWeight = 0.1f;
    const float maxWeight = 4.0f;
    // explosion: damage of the explosion
    const float minExplosionDamage = 0.1f;
    const float maxExplosionDamage = 10.0f;
    // breaking: full hit points of the destroyed object
    const float minHitPoints = 0.0f;
    const float maxHitPoints = 40.0f;

    // Where v lies in [min, max], clamped to 0..1.
    static float RangePosition(float v, float min, float max);
    static float Mix(float a, float b, float t) { return a + (b - a) * t; }
};
