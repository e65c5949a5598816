/*
 * Advances coroutines from the frame loop by parking them on waits and resuming them when those
 * are due. Start runs a sequence to its first wait, where park records the innermost coroutine and
 * the wait in the shared SequenceState. The scheduler's two passes test these records and resume
 * the leaf. A child's end hands control straight to its parent, and the root's end marks the state
 * done. Stopping destroys the root frame and, through it, the children it is awaiting.
 */
#include "engine/sequence/Sequence.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace eng {

namespace {
// A tiny slack so that float-summed frame times reach a wait's end on the frame the sum predicts.
constexpr double kTimeSlack = 1e-6;

SequenceState* park(Sequence::Handle h, WaitKind kind) {
    SequenceState* s = h.promise().state;
    if (!s) return nullptr;
    // The leaf is the coroutine that called co_await, perhaps a deeply nested child, so resuming
    // continues there and not at the root.
    s->leaf = h;
    s->wait = kind;
    s->condition = nullptr;
    s->registeredFrame = Time::frameCount;
    s->registeredInEndPass = s->scheduler && s->scheduler->InEndOfFramePass();
    return s;
}
}  // namespace

// ----- Sequence -----

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle) handle.destroy();
}

co::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // Returning the parent's handle resumes it directly, within the same scheduler step. A root
    // has no parent, so the no-op handle returns control to Scheduler::resume.
    if (p.continuation) return p.continuation;
    if (p.state) p.state->done = true;
    return co::noop_coroutine();
}

co::coroutine_handle<> Sequence::ChildAwaiter::await_suspend(Handle parent) noexcept {
    child.promise().continuation = parent;
    // Each child takes the state from its parent, so a wait at any depth parks on the same record.
    child.promise().state = parent.promise().state;
    return child;
}

void Sequence::ChildAwaiter::await_resume() {
    // An exception that ended the child surfaces at the parent's co_await, where it can be caught.
    // An empty child has no promise to read.
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

// ----- SequenceHandle -----

bool SequenceHandle::Running() const {
    auto s = state.lock();
    return s && !s->done;
}

void SequenceHandle::Stop() {
    auto s = state.lock();
    if (!s || s->done) return;
    // Destroying the chain now would free the frame whose code is executing, so resume does it
    // once control is back.
    if (s->running) {
        // Stopped from inside its own chain: it ends at its next wait.
        s->stopRequested = true;
        return;
    }
    s->done = true;
    s->root = Sequence();  // destroys the whole chain of frames
}

// ----- waits -----

void NextFrame::await_suspend(Sequence::Handle h) noexcept { park(h, WaitKind::Frame); }
void EndOfFrame::await_suspend(Sequence::Handle h) noexcept { park(h, WaitKind::EndOfFrame); }

void Seconds::await_suspend(Sequence::Handle h) noexcept {
    // The wake time is absolute: a wait of 0.5 begun at time 3.0 is due at 3.5.
    if (SequenceState* s = park(h, WaitKind::Time)) s->wakeTime = Time::time + double(seconds);
}

void RealSeconds::await_suspend(Sequence::Handle h) noexcept {
    if (SequenceState* s = park(h, WaitKind::RealTime)) s->wakeTime = Time::unscaledTime + double(seconds);
}

void Until::await_suspend(Sequence::Handle h) noexcept {
    if (SequenceState* s = park(h, WaitKind::Condition)) s->condition = std::move(condition);
}

void WaitFor::await_suspend(Sequence::Handle h) noexcept {
    if (SequenceState* s = park(h, WaitKind::Condition)) {
        SequenceHandle o = other;
        // The copied handle is weak, so waiting doesn't keep the other sequence alive. One that
        // was stopped counts as ended too.
        s->condition = [o] { return !o.Running(); };
    }
}

// ----- Scheduler -----

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { StopAll(); }

SequenceHandle Scheduler::Start(Sequence seq, Component* owner) {
    if (!seq.Valid()) return {};
    auto s = std::make_shared<SequenceState>();
    s->owner = owner;
    s->scheduler = this;
    s->root = std::move(seq);
    s->root.handle.promise().state = s.get();
    s->leaf = s->root.handle;
    // Listed before its first step, so a stop by owner made during that step finds it.
    states.push_back(s);
    resume(s);
    if (s->done) return {};
    return SequenceHandle(s);
}

void Scheduler::resume(const std::shared_ptr<SequenceState>& s) {
    if (s->done || !s->leaf) return;
    co::coroutine_handle<> leaf = s->leaf;
    // Cleared before resuming, because the coroutine may park again and set a new leaf and wait
    // before resume() returns.
    s->leaf = {};
    s->wait = WaitKind::None;
    s->running = true;
    leaf.resume();
    s->running = false;
    std::exception_ptr error;
    // The exception is copied out first, since clearing root destroys the promise that holds it.
    // It is rethrown last, when the state is already consistent.
    if (s->done && s->root.Valid()) error = s->root.handle.promise().error;
    if (s->stopRequested || s->done) {
        s->done = true;
        s->root = Sequence();
    }
    if (error) std::rethrow_exception(error);
}

void Scheduler::ResumeFrameWaits() {
    inPass = true;
    const long frame = Time::frameCount;
    // New sequences started during the pass are appended and have already run their first step.
    const size_t count = states.size();
    // The size is tested again on each turn because a resumed sequence may call StopAll, which
    // empties the list.
    for (size_t i = 0; i < count && i < states.size(); ++i) {
        // A copy of the pointer, as a Start during the pass can reallocate the vector and would
        // leave a reference dangling.
        std::shared_ptr<SequenceState> s = states[i];
        if (s->done || s->wait == WaitKind::None || s->wait == WaitKind::EndOfFrame) continue;
        // A wait begun in frame 10 is first tested in frame 11, so even Seconds(0) gives up one
        // frame.
        if (s->registeredFrame >= frame) continue;
        bool ready = false;
        switch (s->wait) {
            case WaitKind::Frame: ready = true; break;
            case WaitKind::Time: ready = Time::time + kTimeSlack >= s->wakeTime; break;
            case WaitKind::RealTime: ready = Time::unscaledTime + kTimeSlack >= s->wakeTime; break;
            case WaitKind::Condition: ready = !s->condition || s->condition(); break;
            default: break;
        }
        if (ready) resume(s);
    }
    inPass = false;
    reap();
}

void Scheduler::ResumeEndOfFrame() {
    inEndPass = true;
    const long frame = Time::frameCount;
    const size_t count = states.size();
    for (size_t i = 0; i < count && i < states.size(); ++i) {
        std::shared_ptr<SequenceState> s = states[i];
        if (s->done || s->wait != WaitKind::EndOfFrame) continue;
        // A wait begun earlier in frame 7 ends in this pass, but one begun during the pass is held
        // until frame 8. Without this, a sequence that loops on EndOfFrame could run twice in one
        // frame.
        if (s->registeredFrame == frame && s->registeredInEndPass) continue;
        resume(s);
    }
    inEndPass = false;
    reap();
}

void Scheduler::StopOwnedBy(const Component* owner) {
    for (auto& s : states) {
        if (s->owner == owner && !s->done) SequenceHandle(s).Stop();
    }
    // Erasing during a pass would shift the indexes and make its loop skip entries; the pass reaps
    // at its own end.
    if (!inPass && !inEndPass) reap();
}

void Scheduler::StopAll() {
    for (auto& s : states) SequenceHandle(s).Stop();
    states.clear();
}

size_t Scheduler::RunningCount() const {
    return size_t(std::count_if(states.begin(), states.end(), [](auto& s) { return !s->done; }));
}

void Scheduler::reap() {
    states.erase(std::remove_if(states.begin(), states.end(), [](auto& s) { return s->done && !s->running; }),
                 states.end());
}

}  // namespace eng
