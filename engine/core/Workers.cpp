/*
 * Runs jobs on a small pool of threads, or at once in the caller while threading is off, as it is
 * until SetThreaded(true) and always is in the browser build. The first queued job starts the
 * threads. They take jobs in order, though these may finish in another, and the pool's destructor
 * waits until the queue is empty.
 */
#include "engine/core/Workers.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>
#if defined(__linux__)
#include <sched.h>
#endif

namespace eng {

namespace {
#ifdef __EMSCRIPTEN__
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif

class Pool {
public:
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Set under the lock, so that a worker about to wait cannot miss it.
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& t : threads) t.join();
    }

    void Run(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(std::move(job));
            if (threads.empty()) start();
        }
        wake.notify_one();
    }

    bool threaded = false;

private:
    void start() {
        const unsigned cores = Workers::Cores();
        // Leaves a core to the rest of the program where it can: 1 core gives 1 worker, 3 give 2
        // and 8 give 4.
        const unsigned count = std::clamp(cores - 1, 1u, 4u);
        for (unsigned i = 0; i < count; ++i) threads.emplace_back([this] { loop(); });
    }

    void loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !jobs.empty(); });
                if (jobs.empty()) return;  // stopping with nothing left to do
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Outside the lock, so that other workers can take jobs meanwhile and a job may itself
            // call Run().
            job();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    std::vector<std::thread> threads;
    bool stopping = false;
};

Pool& pool() {
    static Pool p;
    return p;
}
}  // namespace

void Workers::Run(std::function<void()> job) {
    if (!Threaded()) {
        job();
        return;
    }
    pool().Run(std::move(job));
}

bool Workers::Threaded() { return kHasThreads && pool().threaded; }

void Workers::SetThreaded(bool on) { pool().threaded = on; }

unsigned Workers::Cores() {
#if defined(__linux__)
    // Counts the processors this thread may run on, which can be fewer than the machine has.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace eng
