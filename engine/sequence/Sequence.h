#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/sequence/Coroutine.h"

namespace eng {

class Component;
struct SequenceState;

// A timed sequence: a coroutine advanced by the frame loop. Write multi-step behaviour top to
// bottom and `co_await` the waits below. A Sequence does nothing until it is started through
// Component::Start (which runs it at once up to its first wait) or awaited by another sequence
// (which runs it as a step and continues when it ends).
class Sequence {
public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        co::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        co::coroutine_handle<> continuation;  // the awaiting parent, if any
        SequenceState* state = nullptr;       // shared by the whole chain of a started sequence
        std::exception_ptr error;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle(h) {}
    Sequence(Sequence&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool Valid() const { return bool(handle); }

    // Awaiting a sequence runs it as a sub-step: the awaiter resumes when it has ended.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() noexcept { return !child || child.done(); }
        co::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{handle}; }

    Handle handle;
};

// A started sequence: a weak handle to test whether it still runs, to stop it or to wait for it.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceState> s) : state(std::move(s)) {}
    bool Running() const;
    // Stops the sequence; safe to call on an ended or empty handle.
    void Stop();
    std::weak_ptr<SequenceState> state;
};

// ----- the waits -----

// Resumes in the next frame's sequence pass.
struct NextFrame {
    bool await_ready() noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() noexcept {}
};

// Resumes after this frame has been drawn.
struct EndOfFrame {
    bool await_ready() noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() noexcept {}
};

// Resumes once this many seconds of scaled time have passed (at the earliest in the next frame).
struct Seconds {
    explicit Seconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() noexcept {}
};

// Like Seconds, in real (unscaled) time.
struct RealSeconds {
    explicit RealSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() noexcept {}
};

// Resumes in the first sequence pass in which the condition holds (checked once per frame).
struct Until {
    explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() { return condition(); }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() noexcept {}
};

// Resumes once another started sequence has ended (at once if it already has).
struct WaitFor {
    explicit WaitFor(SequenceHandle h) : other(std::move(h)) {}
    SequenceHandle other;
    bool await_ready() const { return !other.Running(); }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() noexcept {}
};

// Runs every started sequence of one scene. The frame loop calls the two Resume passes.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    // Runs the sequence at once up to its first wait; returns a handle (empty if it already ended).
    SequenceHandle Start(Sequence seq, Component* owner);
    // Sequences waiting for a frame, seconds, a condition or another sequence.
    void ResumeFrameWaits();
    // Sequences waiting for the end of the frame.
    void ResumeEndOfFrame();
    // Stops every sequence that the component owns.
    void StopOwnedBy(const Component* owner);
    void StopAll();
    size_t RunningCount() const;

    bool InEndOfFramePass() const { return inEndPass; }

private:
    void resume(const std::shared_ptr<SequenceState>& s);
    void reap();
    std::vector<std::shared_ptr<SequenceState>> states;
    bool inEndPass = false;
    bool inPass = false;
};

enum class WaitKind { None, Frame, EndOfFrame, Time, RealTime, Condition };

struct SequenceState {
    Sequence root;
    Component* owner = nullptr;
    Scheduler* scheduler = nullptr;
    co::coroutine_handle<> leaf;  // innermost suspended coroutine of the chain
    WaitKind wait = WaitKind::None;
    double wakeTime = 0.0;
    long registeredFrame = -1;       // frame in which the current wait began
    bool registeredInEndPass = false;
    std::function<bool()> condition;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
};

}  // namespace eng
