/*
 * Steps an engine through fixed frames and checks on which frame a waiting coroutine resumes. The
 * coroutines write "name@frame" entries into the fixture's log through note, and frameOf reads the
 * frame number back. A test starts a sequence on the owner component, advances time with run, then
 * compares the logged frame with the one it started on.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"

using namespace eng;

namespace {
// A bare component to own sequences.
class Owner : public Component {
    SH_COMPONENT(Owner)
};

struct SeqFixture : ::testing::Test {
    Engine engine;
    Scene& scene = engine.GetScene();
    Owner* owner = scene.Create("owner")->Add<Owner>();
    std::vector<std::string> log;
    // Returns the frame of the first matching entry, so "end@12" gives 12, or -1 when there is
    // none. The "@" in the prefix stops a name from matching a longer one.
    long frameOf(const std::string& what) const {
        for (auto& l : log)
            if (l.rfind(what + "@", 0) == 0) return std::stol(l.substr(what.size() + 1));
        return -1;
    }
    void note(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount)); }
    void run(int frames, float dt = 1.0f / 30.0f) {
        for (int i = 0; i < frames; ++i) engine.RunFrame(dt);
    }
};

Sequence waitSeconds(SeqFixture* f, float s) {
    f->note("begin");
    co_await Seconds(s);
    f->note("end");
}

Sequence eachWait(SeqFixture* f) {
    co_await NextFrame();
    f->note("frame");
    co_await EndOfFrame();
    f->note("eof");
    co_await Seconds(0.1f);
    f->note("secs");
}

Sequence child(SeqFixture* f) {
    co_await Seconds(0.2f);
    f->note("child");
}

Sequence parent(SeqFixture* f) {
    co_await child(f);
    f->note("parent");
}

Sequence endless(SeqFixture* f) {
    for (;;) {
        f->note("tick");
        co_await NextFrame();
    }
}
}  // namespace

TEST_F(SeqFixture, SecondsAtFixedDeltaResumeOnThePredictedFrame) {
    struct Case {
        float seconds;
        float dt;
        long frames;
    };
    for (Case c : {Case{0.4f, 1 / 30.f, 12}, Case{1.0f, 1 / 30.f, 30}, Case{0.5f, 1 / 60.f, 30}, Case{0.0f, 1 / 30.f, 1}}) {
        // frameOf finds the oldest entry, so one left from the previous case would hide the new
        // one.
        log.clear();
        long start = Time::frameCount;
        owner->Start(waitSeconds(this, c.seconds));
        ASSERT_EQ(frameOf("begin"), start) << "the first step runs before Start returns";
        run(int(c.frames) + 2, c.dt);
        EXPECT_EQ(frameOf("end") - start, c.frames) << c.seconds << " s at " << c.dt;
    }
}

TEST_F(SeqFixture, EveryWaitKind) {
    run(1);
    long start = Time::frameCount;
    owner->Start(eachWait(this));
    run(6);
    EXPECT_EQ(frameOf("frame"), start + 1);
    EXPECT_EQ(frameOf("eof"), start + 1);  // the end of that same frame
    // The wait begins on frame start + 1 and takes three steps of 1/30 s.
    EXPECT_EQ(frameOf("secs"), start + 4);  // 0.1 s at 1/30 s
}

TEST_F(SeqFixture, WaitingOnAnotherSequenceAndNestedSequences) {
    long start = Time::frameCount;
    SequenceHandle p = owner->Start(parent(this));
    EXPECT_TRUE(p.Running());
    // The lambda captures nothing: its arguments are copied into the coroutine, while captures
    // would die with the temporary closure at the end of this statement.
    SequenceHandle watcher = owner->Start([](SeqFixture* f, SequenceHandle other) -> Sequence {
        co_await WaitFor(other);
        f->note("watcher");
    }(this, p));
    run(10);
    EXPECT_EQ(frameOf("child"), start + 6);
    EXPECT_EQ(frameOf("parent"), start + 6);
    EXPECT_GE(frameOf("watcher"), start + 6);
    EXPECT_LE(frameOf("watcher"), start + 7);
    EXPECT_FALSE(p.Running());
}

TEST_F(SeqFixture, StopAndOwnerDestroyedOrHiddenMidWait) {
    SequenceHandle h = owner->Start(endless(this));
    run(2);
    h.Stop();
    size_t ticks = log.size();
    run(3);
    EXPECT_EQ(log.size(), ticks);
    EXPECT_FALSE(h.Running());

    h = owner->Start(endless(this));
    owner->object().SetActive(false);
    ticks = log.size();
    run(3);
    EXPECT_EQ(log.size(), ticks) << "hiding the owner stops its sequences";
    owner->object().SetActive(true);

    h = owner->Start(waitSeconds(this, 1.0f));
    scene.Destroy(&owner->object());
    // Longer than the 30 frames that 1 s takes, so a sequence still alive would have logged "end".
    run(40);
    EXPECT_EQ(frameOf("end"), -1);
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(scene.Sequences().RunningCount(), 0u);
}
