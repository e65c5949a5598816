/*
 * Keeps a running time and a piece count for each kind of loading work in atomics, so that any
 * thread can add without a lock. Summary() turns the kinds that have pieces into one line of text.
 */
#include "engine/core/LoadTimes.h"

#include <atomic>
#include <cstdio>

namespace eng {

struct LoadTimes::Slot {
    std::atomic<int64_t> microseconds{0};
    std::atomic<int64_t> count{0};
};

LoadTimes::Slot LoadTimes::slots[LoadTimes::Count];

void LoadTimes::Add(Kind kind, int64_t microseconds) {
    // The two adds are separate, so a reader on another thread may see the time of a piece before
    // its count.
    slots[kind].microseconds.fetch_add(microseconds, std::memory_order_relaxed);
    slots[kind].count.fetch_add(1, std::memory_order_relaxed);
}

double LoadTimes::Milliseconds(Kind kind) { return double(slots[kind].microseconds.load()) / 1000.0; }

int LoadTimes::Pieces(Kind kind) { return int(slots[kind].count.load()); }

void LoadTimes::Reset() {
    for (Slot& s : slots) s.microseconds = 0, s.count = 0;
}

std::string LoadTimes::Summary() {
    // In the order of Kind, whose values index this list; a new kind needs its name at the same
    // place.
    static const char* const names[Count] = {"shader programs", "texture decodes", "texture uploads", "meshes read",
                                              "mesh uploads",    "interface images decoded", "interface uploads",
                                              "glyphs rasterised", "interface laid out ahead"};
    std::string out;
    char part[96];
    for (int k = 0; k < Count; ++k) {
        if (Pieces(Kind(k)) == 0) continue;
        std::snprintf(part, sizeof part, "%s%s %d in %.1f ms", out.empty() ? "" : ", ", names[k], Pieces(Kind(k)),
                      Milliseconds(Kind(k)));
        out += part;
    }
    return out;
}

}  // namespace eng
