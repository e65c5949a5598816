#pragma once

namespace eng {

// Short vibrations: the phone's vibrator (SDL's haptic device) and the rumble of any attached game
// controller. With neither, pulses are only traced, so a run without a device behaves the same.
class Haptics {
public:
    // Opens the first haptic device and every game controller there is; calling it again looks
    // for devices anew (after one was plugged in). Returns whether anything can vibrate.
    static bool Init();
    static void Shutdown();
    static bool HasDevice();
    // One transient pulse. Intensity 0 to 1 is its strength; sharpness 0 to 1 makes it shorter and
    // crisper (on a controller: more of the small, fast motor). Traced as `haptic`.
    static void Pulse(float intensity, float sharpness);
};

}  // namespace eng
