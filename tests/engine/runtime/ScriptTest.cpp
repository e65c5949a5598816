// Scripted input: events reach the touch state in time order and none is lost, however many
// fall into one frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/runtime/Script.h"

namespace {

using eng::Input;
using eng::Script;
using eng::TouchPhase;

// What the game saw of the primary finger, frame by frame: "B@x" began, "E@x" ended (x in script pixels).
std::vector<std::string> play(Script& s, double dt, int frames) {
    // Input is static state shared by the tests, so touches left by an earlier one would otherwise
    // show up in this recording.
    Input::Reset();
    std::vector<std::string> seen;
    double now = 0.0;
    for (int i = 0; i < frames; ++i) {
        now += dt;
        Input::BeginFrame();
        s.Feed(now);
        // Frames without a touch add nothing, and neither do phases other than Began and Ended, so
        // the result holds only presses and releases, without their frame numbers.
        if (Input::TouchCount() == 0) continue;
        const eng::Touch t = Input::GetTouch(0);
        if (t.phase == TouchPhase::Began) seen.push_back("B@" + std::to_string(int(t.position.x)));
        if (t.phase == TouchPhase::Ended) seen.push_back("E@" + std::to_string(int(t.position.x)));
    }
    Input::Reset();
    return seen;
}

// Writes the taps as script text in the order given, all at y 500: {0.1, 10} becomes {"t":
// 0.100000, "tap": [10, 500]}. std::to_string keeps six decimals, enough for the millisecond times
// used below. An empty list gives an empty events array.
std::string taps(const std::vector<std::pair<double, int>>& list) {
    std::string events;
    for (auto [t, x] : list) {
        if (!events.empty()) events += ",";
        events += "{\"t\": " + std::to_string(t) + ", \"tap\": [" + std::to_string(x) + ", 500]}";
    }
    return "{\"screen\": [1000, 1000], \"events\": [" + events + "]}";
}

TEST(Script, EveryTapIsSeenAsPressThenReleaseInTimeOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, int>> taps;
        double dt;
        std::vector<std::string> seen;
    };
    const std::vector<Case> cases = {
        {"written out of order, far apart", {{0.5, 30}, {0.1, 10}, {0.3, 20}}, 1.0 / 60.0,
         {"B@10", "E@10", "B@20", "E@20", "B@30", "E@30"}},
        {"three taps at the same moment", {{0.1, 10}, {0.1, 20}, {0.1, 30}}, 1.0 / 60.0,
         {"B@10", "E@10", "B@20", "E@20", "B@30", "E@30"}},
        {"many taps within one long frame", {{0.01, 10}, {0.02, 20}, {0.03, 30}, {0.04, 40}}, 0.25,
         {"B@10", "E@10", "B@20", "E@20", "B@30", "E@30", "B@40", "E@40"}},
        {"same time keeps the written order", {{0.2, 50}, {0.2, 40}}, 1.0 / 60.0, {"B@50", "E@50", "B@40", "E@40"}},
    };
    for (const Case& c : cases) {
        Script s = Script::Parse(taps(c.taps), "test");
        // 120 frames of 1/60 s reach 2 s, well past the latest tap at 0.5 s. With 0.25 s frames
        // all four presses are due in the first frame, and the later frames leave room for the
        // eight changes to appear one by one.
        EXPECT_EQ(play(s, c.dt, 120), c.seen) << c.what;
        EXPECT_TRUE(s.Finished()) << c.what;
        EXPECT_EQ(Input::PendingEvents(), 0u) << c.what;
    }
}

TEST(Script, AStormOfTapsInOneFrameArrivesWhole) {
    std::vector<std::pair<double, int>> list;
    const int n = 2000;
    // 7919 and 2000 share no factor, so the products modulo n hit each millisecond from 0 to 1999
    // exactly once, in scrambled order: tap 1 falls at 1.919 s, tap 2 at 1.838 s.
    for (int i = 0; i < n; ++i) list.push_back({0.001 * double((i * 7919) % n), i % 900});
    Script s = Script::Parse(taps(list), "storm");
    // A tap counts as two steps, its press and its release.
    EXPECT_EQ(s.StepCount(), size_t(2 * n));
    // Every event is due in the first frame; the input shows one press or release per frame.
    const std::vector<std::string> seen = play(s, 10.0, 2 * n + 10);
    // Stops the test on a wrong count, since the loop below indexes seen up to 2n - 1.
    ASSERT_EQ(seen.size(), size_t(2 * n));
    // The presses come in time order: time i*1 ms was written by tap k with k*7919 % n == i.
    std::vector<int> order(n);
    // Inverts the scrambling: slot 1919 gets the x of tap 1. x repeats after 900 taps, so it is
    // looked up by tap and not derived from the time.
    for (int k = 0; k < n; ++k) order[size_t((k * 7919) % n)] = k % 900;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(seen[size_t(2 * i)], "B@" + std::to_string(order[size_t(i)])) << i;
        EXPECT_EQ(seen[size_t(2 * i + 1)], "E@" + std::to_string(order[size_t(i)])) << i;
    }
}

TEST(Script, TapsAddedWhilePlayingMergeWithTheWrittenOnes) {
    Script s = Script::Parse(taps({{0.1, 10}, {0.5, 30}}), "test");
    // Two taps at one time, between the written ones: they must land between 10 and 30 and keep
    // the order of these calls.
    s.AddTap(0.3, {20.0f, 500.0f});
    s.AddTap(0.3, {25.0f, 500.0f});
    EXPECT_EQ(play(s, 1.0 / 60.0, 60), (std::vector<std::string>{"B@10", "E@10", "B@20", "E@20", "B@25", "E@25", "B@30", "E@30"}));
}

TEST(Script, SwipeMovesBetweenPressAndRelease) {
    Script s = Script::Parse("{\"screen\": [1000, 1000], \"events\": [{\"t\": 0.1, \"swipe\": [[100, 500], [700, 500]], "
                             "\"duration\": 0.2}]}",
                             "test");
    Input::Reset();
    double now = 0.0;
    std::vector<TouchPhase> phases;
    float lastX = 0.0f;
    for (int i = 0; i < 40; ++i) {
        now += 1.0 / 60.0;
        Input::BeginFrame();
        s.Feed(now);
        if (Input::TouchCount() == 0) continue;
        const eng::Touch t = Input::GetTouch(0);
        // Runs of the same phase collapse into one entry, so the number of Moved frames doesn't
        // matter, but a phase out of turn would lengthen the list.
        if (phases.empty() || phases.back() != t.phase) phases.push_back(t.phase);
        // Ends up as the position in the release frame, which must be the swipe's end point and
        // not the last step before it.
        lastX = t.position.x;
    }
    Input::Reset();
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_FLOAT_EQ(lastX, 700.0f);
}

TEST(Script, MalformedFilesAreRefusedWithTheEvent) {
    // In turn: no time, no action, a negative time, and a top level that is no object. The second
    // has two bad events and must name the first; the third shows that a good event still counts
    // in the index.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"events\": [{\"tap\": [1, 2]}]}", "event 0"},
        {"{\"events\": [{\"t\": 1}, {\"t\": -1, \"tap\": [1, 2]}]}", "event 0"},
        {"{\"events\": [{\"t\": 1, \"tap\": [1, 2]}, {\"t\": -1, \"tap\": [1, 2]}]}", "event 1"},
        {"[1]", "expected an object"},
    };
    for (const auto& [text, message] : cases) {
        try {
            Script::Parse(text, "bad");
            // Reached only when Parse accepts the text.
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
