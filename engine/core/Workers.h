#pragma once
#include <functional>

namespace eng {

// A few background threads for loading work that the frame thread will need soon (decoding
// images while the scene loads). Jobs run in the order given, on as many threads as the machine
// has cores to spare (at most 4). Where threads are not available (the browser build) or when
// switched off, Run does the job at once on the calling thread. Jobs must not touch the scene, the
// asset cache or GL: they work on data handed to them.
class Workers {
public:
    static void Run(std::function<void()> job);
    // Whether Run hands jobs to background threads (false: runs them inline).
    static bool Threaded();
    static void SetThreaded(bool on);
    // The cores this process may run on (its CPU affinity where the system tells, else the
    // machine's), at least 1. With one, work handed to other threads only takes turns with the
    // frame thread.
    static unsigned Cores();
};

}  // namespace eng
