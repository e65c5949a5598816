// The callback queue between the native library's threads and the frame thread, under
// ThreadSanitizer: producers append while the frame thread drains; every action runs exactly
// once, in order per producer; an action may queue another; no lock is held while one runs.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "game/services/quarrow/ActionQueue.h"

namespace {
constexpr int kProducers = 3;
constexpr int kPerProducer = 20000;
constexpr int kFollowUpEvery = 1000;  // these actions queue a follow-up from inside the drain

int failures = 0;
void check(bool ok, const char* what, int a = 0, int b = 0) {
    if (ok) return;
    if (failures++ < 10) std::fprintf(stderr, "FAILED: %s (%d, %d)\n", what, a, b);
}
}  // namespace

int main() {
    quarrow::ActionQueue queue;
    // Written only by the actions, which all run on this (the frame) thread.
    std::vector<std::vector<int>> ran(kProducers), followUps(kProducers);
    std::atomic<int> producersDone{0};
    std::atomic<bool> blockerRunning{false}, pushedWhileRunning{false};

    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p)
        threads.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                queue.Push([&, p, i] {
                    ran[p].push_back(i);
                    if (i % kFollowUpEvery == 0) queue.Push([&, p, i] { followUps[p].push_back(i); });
                    if (p == 0 && i == 10) {
                        // Held up until another thread could push: a lock kept over the batch would stall it.
                        blockerRunning = true;
                        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                        while (!pushedWhileRunning && std::chrono::steady_clock::now() < until) std::this_thread::yield();
                        check(pushedWhileRunning, "a producer could push while an action ran");
                    }
                });
                if (i % 64 == 0) std::this_thread::yield();
            }
            ++producersDone;
        });
    threads.emplace_back([&] {
        while (!blockerRunning) std::this_thread::yield();
        queue.Push([] {});
        pushedWhileRunning = true;
    });

    // The frame loop: drain until every producer is done and nothing is left.
    size_t total = 0;
    while (producersDone < kProducers || queue.Pending() > 0 || !pushedWhileRunning) total += queue.Drain();
    total += queue.Drain();
    for (auto& t : threads) t.join();
    total += queue.Drain();

    for (int p = 0; p < kProducers; ++p) {
        check(int(ran[p].size()) == kPerProducer, "every action ran once", p, int(ran[p].size()));
        for (size_t i = 0; i < ran[p].size(); ++i) check(ran[p][i] == int(i), "in order per producer", p, int(i));
        check(int(followUps[p].size()) == kPerProducer / kFollowUpEvery, "every follow-up ran once", p,
              int(followUps[p].size()));
        for (size_t i = 0; i < followUps[p].size(); ++i)
            check(followUps[p][i] == int(i) * kFollowUpEvery, "follow-ups in order", p, int(i));
    }
    const size_t expected = size_t(kProducers) * (kPerProducer + kPerProducer / kFollowUpEvery) + 1;
    check(total == expected, "drained count", int(total), int(expected));
    if (failures) return 1;
    std::printf("ok: %zu actions from %d producers\n", total, kProducers);
    return 0;
}
