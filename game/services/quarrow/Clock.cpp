/*
 * Reads seconds with their fraction, so 1500 ms gives 1.5. The source is looked up on every call,
 * so replacing it acts at once.
 */
#include "game/services/quarrow/Clock.h"

#include <chrono>

namespace quarrow {

double Clock::Monotonic() {
    if (monotonicSource) return monotonicSource();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Clock::Wall() {
    if (wallSource) return wallSource();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace quarrow
