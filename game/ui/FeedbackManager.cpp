#include "game/ui/FeedbackManager.h"

#include <algorithm>

float FeedbackManager::RangePosition(float v, float min, float max) {
    // An empty range is a step: everything at or above its bound is full.
    if (max <= min) return v >= max ? 1.0f : 0.0f;
    return std::clamp((v - min) / (max - min), 0.0f, 1.0f);
}
