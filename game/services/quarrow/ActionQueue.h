#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace quarrow {

// The one queue between the native promotion library's thread and the frame thread. Any thread
// may Push; the frame thread Drains once per frame. Draining swaps the queue with an empty one
// under the lock and runs the batch without it, so an action may push again (it runs in the
// next drain) and a producer is never held up by a running action.
class ActionQueue {
public:
    void Push(std::function<void()> action);
    // Runs every action pushed before the call, in the order pushed; returns how many ran.
    size_t Drain();
    size_t Pending() const;

private:
    mutable std::mutex lock;
    std::vector<std::function<void()>> actions;
};

}  // namespace quarrow
