#include "engine/core/Random.h"

#include <chrono>

namespace eng {
namespace {
std::mt19937_64& gen() {
    static std::mt19937_64 g(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    return g;
}
// The effects' stream: seeded with the game's, but drawn from apart, so that however many
// particles an effect throws the game's own draws stay the same.
constexpr uint64_t kEffectsSalt = 0x9E3779B97F4A7C15ull;
std::mt19937_64& effectsGen() {
    static std::mt19937_64 g(kEffectsSalt);
    return g;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    gen().seed(seed);
    effectsGen().seed(seed ^ kEffectsSalt);
}
void Random::SeedFromClock() {
    const uint64_t now = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    gen().seed(now);
    effectsGen().seed(now ^ kEffectsSalt);
}

float Random::EffectRange(float min, float max) {
    return min + (max - min) * (float(effectsGen()() >> 40) / float((1u << 24) - 1));
}
std::mt19937_64& Random::Generator() { return gen(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Plain modulo-free draw with a fixed algorithm so runs are identical across standard libraries.
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v = 0;
    do { v = gen()(); } while (v >= limit);
    return int(int64_t(min) + int64_t(v % span));
}

float Random::Value() {
    // 24 random bits mapped onto [0, 1] inclusive.
    return float(gen()() >> 40) / float((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace eng
