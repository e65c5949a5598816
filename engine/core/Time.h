#pragma once

namespace eng {

// Frame timing as the game reads it. Written only by the frame loop.
struct Time {
    static inline float deltaTime = 0.0f;          // scaled frame delta
    static inline float unscaledDeltaTime = 0.0f;
    static inline float fixedDeltaTime = 1.0f / 60.0f;
    static inline float timeScale = 1.0f;
    static inline double time = 0.0;               // scaled seconds since start
    static inline double unscaledTime = 0.0;       // real seconds since start
    static inline double sceneStartTime = 0.0;     // `time` when the current scene loaded
    static inline long frameCount = 0;
    // Seconds since the current scene was loaded.
    static float TimeSinceSceneLoad() { return float(time - sceneStartTime); }
};

}  // namespace eng
