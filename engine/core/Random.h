#pragma once
#include <cstdint>
#include <random>

namespace eng {

// The engine's one random generator. Unseeded (from the clock) unless a seed is given, so that
// tests and replays can be made repeatable from the command line.
class Random {
public:
    static void Seed(uint64_t seed);
    static void SeedFromClock();
    // Uniform integer over [min, max); returns min when the range is empty.
    static int Range(int min, int max);
    // Uniform float over [min, max].
    static float Range(float min, float max);
    // Uniform float over [0, 1].
    static float Value();
    static std::mt19937_64& Generator();
    // Uniform float over [min, max] from a stream of its own for visual effects (particles):
    // seeded along with the main one, never drawing from it.
    static float EffectRange(float min, float max);
};

}  // namespace eng
