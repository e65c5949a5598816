#include <gtest/gtest.h>

#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/core/Workers.h"

namespace {

#if defined(__linux__)
// A process pinned to one core (taskset -c N, a phone's little core) is told so: the machine's
// core count would send loading work to threads that only take turns with the frame thread.
TEST(Workers, CoresAreThoseTheProcessMayRunOn) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(eng::Workers::Cores(), unsigned(CPU_COUNT(&all)));
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    // On a thread of its own, so the test's own thread keeps its cores.
    unsigned pinned = 0;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof one, &one) == 0) pinned = eng::Workers::Cores();
    }).join();
    EXPECT_EQ(pinned, 1u);
}
#endif

}  // namespace
