#include "engine/core/Random.h"

#include <chrono>

namespace eng {
namespace {
std::mt19937_64& gen() {
    static std::mt19937_64 g(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    return g;
}
}  // namespace

void Random::Seed(uint64_t seed) { gen().seed(seed); }
void Random::SeedFromClock() { gen().seed(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())); }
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
