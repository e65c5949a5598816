/*
 * Passes actions between threads through one locked vector. The lock is held just long enough to
 * append, swap or count, and the batch runs after it is released.
 */
#include "game/services/quarrow/ActionQueue.h"

namespace quarrow {

void ActionQueue::Push(std::function<void()> action) {
    std::lock_guard<std::mutex> guard(lock);
    actions.push_back(std::move(action));
}

size_t ActionQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> guard(lock);
        batch.swap(actions);
    }
    for (auto& a : batch)
        if (a) a();
    return batch.size();
}

size_t ActionQueue::Pending() const {
    std::lock_guard<std::mutex> guard(lock);
    return actions.size();
}

}  // namespace quarrow
