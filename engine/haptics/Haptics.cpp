#include "engine/haptics/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace eng {
namespace {
constexpr Uint32 subsystems = SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER;
// A transient is a tap, not a buzz: 60 ms when soft, down to 20 ms when sharp.
constexpr float softPulseMs = 60.0f;
constexpr float sharpPulseMs = 20.0f;

struct State {
    bool up = false;
    SDL_Haptic* haptic = nullptr;
    std::vector<SDL_GameController*> controllers;
};

State& state() {
    static State s;
    return s;
}

double traced(float v) { return std::round(double(v) * 1e4) / 1e4; }

void openDevices() {
    State& s = state();
    for (int i = 0; i < SDL_NumHaptics() && !s.haptic; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            s.haptic = h;
            Log::Info(std::string("Haptics: vibrating with '") + (SDL_HapticName(i) ? SDL_HapticName(i) : "?") + "'");
        } else if (h) {
            SDL_HapticClose(h);
        }
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* gc = SDL_GameControllerOpen(i)) s.controllers.push_back(gc);
    }
}
}  // namespace

bool Haptics::Init() {
    Shutdown();
    State& s = state();
    // No haptic support compiled in, or no input devices at all: pulses are traced and go nowhere.
    if (SDL_InitSubSystem(subsystems) != 0) return false;
    s.up = true;
    openDevices();
    return HasDevice();
}

void Haptics::Shutdown() {
    State& s = state();
    if (s.haptic) SDL_HapticClose(s.haptic);
    s.haptic = nullptr;
    for (SDL_GameController* gc : s.controllers) SDL_GameControllerClose(gc);
    s.controllers.clear();
    if (s.up) SDL_QuitSubSystem(subsystems);
    s.up = false;
}

bool Haptics::HasDevice() { return state().haptic || !state().controllers.empty(); }

void Haptics::Pulse(float intensity, float sharpness) {
    intensity = std::clamp(intensity, 0.0f, 1.0f);
    sharpness = std::clamp(sharpness, 0.0f, 1.0f);
    // (The event's fields are only made while someone reads the trace: a smash pulses per break.)
    if (Trace::Enabled()) Trace::Event("haptic", {{"intensity", traced(intensity)}, {"sharpness", traced(sharpness)}});
    if (intensity <= 0.0f) return;

    State& s = state();
    Uint32 ms = Uint32(std::lround(softPulseMs + (sharpPulseMs - softPulseMs) * sharpness));
    if (s.haptic) SDL_HapticRumblePlay(s.haptic, intensity, ms);
    // The stronger motor gets the full intensity; sharpness shifts the balance to the fast one.
    float strongest = std::max(sharpness, 1.0f - sharpness);
    auto motor = [&](float share) { return Uint16(std::lround(intensity * share / strongest * 0xFFFF)); };
    for (SDL_GameController* gc : s.controllers) SDL_GameControllerRumble(gc, motor(1.0f - sharpness), motor(sharpness), ms);
}

}  // namespace eng
