// Level progress (outlines and the counter at 65 %, the win at 90 %), coins, the level end, the
// interstitial cadence and the two settings switches.
#include <gtest/gtest.h>

#include <functional>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/OutlineEffect.h"
#include "game/throwing/Player.h"
#include "game/ui/HapticManager.h"
#include "game/ui/InGameUI.h"
#include "game/ui/SoundManager.h"
#include "tests/game/core/CoreFixture.h"

namespace {
using nlohmann::json;

// Progress is driven in two ways: with real objects from piece(), where breaking and outlines
// matter, or by reporting worth straight to logic, where only the numbers do.
class ProgressTest : public CoreFixture {
protected:
    // A counting object of that worth in the room, after its first frame (it has announced itself).
    Breakable* piece(float worth) {
        // The running number gives every object its own template path and name, also when a test
        // makes several of the same worth.
        const std::string name = "Piece" + std::to_string(pieces++);
        eng::Template* t =
            MakeTemplate("core-test/" + name, {{"name", name}, {"components", {{{"type", "Breakable"}, {"hitpoints", worth}}}}});
        Breakable* b = scene.Instantiate(*t)->Get<Breakable>();
        Run(1);
        return b;
    }
    // True only if the object has outlines and all of them are enabled.
    static bool outlined(const Breakable* b) {
        // Without this an object with no outlines would pass, as the loop would find nothing
        // disabled.
        if (b->outlines.empty()) return false;
        for (const OutlineEffect* o : b->outlines)
            if (!o->Enabled()) return false;
        return true;
    }
    // Counts the events since the last trace.Clear(), so tests with several rounds clear the trace
    // before each.
    int count(const std::string& name) const { return int(trace.Named(name).size()); }
    float bar() const { return ui->progressBar->Size(); }

    int pieces = 0;
};

// Objects of worth 10, 20, 30 and 40, destroyed from the largest down.
TEST_F(ProgressTest, OutlinesAndCounterAtSixtyFivePercentWinAtNinetyAndOnlyOnce) {
    // The long wait keeps the level end away while the steps after the win are checked.
    StartLevel({.savedLevel = 10, .secondsToWait = 100.0f});
    // The local array hides the fixture's counter of the same name; piece() still uses the
    // counter. Each call needs the level to be running, since it also runs a frame.
    Breakable* pieces[] = {piece(10), piece(20), piece(30), piece(40)};
    EXPECT_EQ(logic->TotalProgress(), 100.0f);
    EXPECT_EQ(logic->ObjectsLeft(), 4);
    ASSERT_EQ(logic->Recolorables().size(), 4u);

    struct Step {
        int destroy;  // index into pieces
        float progress;
        bool outlines;
        int wins;
        // The marker for none is -100 because small negative numbers are real counts: the counter
        // can fall below zero.
        int shownCount;  // last objects-left count shown, -100 for none yet
    };
    // The total is 100, so the kills give 40, 70, 90 and 100 %. The first leaves three objects,
    // but nothing is shown below the 65 % mark. From the second on, each kill shows the new count,
    // while the outline and win events stay at one.
    const Step steps[] = {
        {3, 0.4f, false, 0, -100},
        {2, 0.7f, true, 0, 2},
        {1, 0.9f, true, 1, 1},
        {0, 1.0f, true, 1, 0},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE("destroying worth " + std::to_string(int(pieces[st.destroy]->maxThreshold)));
        // The worth is reported within this call: the checks below follow without running a frame.
        pieces[st.destroy]->KillSelf();
        EXPECT_FLOAT_EQ(logic->Progress(), st.progress);
        EXPECT_FLOAT_EQ(bar(), st.progress);
        // One event covers the outlines of all objects and is not repeated by later kills.
        EXPECT_EQ(count("outline_on"), st.outlines ? 1 : 0);
        // Every counting object is outlined, also those already broken.
        for (Breakable* b : pieces) EXPECT_EQ(outlined(b), st.outlines) << b->object().name;
        EXPECT_EQ(count("win"), st.wins);
        EXPECT_EQ(logic->Won(), st.wins > 0);
        const auto shown = trace.Named("objects_left");
        if (st.shownCount == -100) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back()["count"], st.shownCount);
            EXPECT_EQ(shown.back()["text"], std::to_string(st.shownCount) + "件物品剩余");
        }
    }
    EXPECT_EQ(logic->ObjectsLeft(), 0);
}

// A mark counts as passed when it is reached exactly: 65.0 of 100 outlines and 90.0 wins, while
// 64.9 and 89.9 do not.
TEST_F(ProgressTest, MarksAreSixtyFiveAndNinetyPercentOfTheAnnouncedWorth) {
    struct Case {
        float reported;  // of 100
        bool outlines;
        bool won;
    };
    const Case cases[] = {{64.9f, false, false}, {65.0f, true, false}, {89.9f, true, false}, {90.0f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("reported " + std::to_string(c.reported));
        trace.Clear();
        StartLevel({.savedLevel = 10, .secondsToWait = 100.0f});
        // Announced in two parts to show that the marks follow the sum. Measured against the last
        // 40 alone, even a report of 64.9 would be past the win.
        logic->AddMaxProgress(60.0f);
        logic->AddMaxProgress(40.0f);
        logic->AddProgress(c.reported);
        EXPECT_EQ(count("outline_on"), c.outlines ? 1 : 0);
        // A report past the mark shows the counter once, also when it passes both marks together
        // as 90.0 does.
        EXPECT_EQ(count("objects_left"), c.outlines ? 1 : 0);
        EXPECT_EQ(count("win"), c.won ? 1 : 0);
        EXPECT_EQ(logic->Won(), c.won);
    }
}

TEST_F(ProgressTest, OneReportCrossingBothMarksOutlinesBeforeTheWin) {
    StartLevel({.savedLevel = 10, .secondsToWait = 100.0f});
    Breakable* small = piece(10);
    Breakable* big = piece(90);
    // 90 of 100 takes progress from 0 to 90 % in one report, past both marks.
    big->KillSelf();
    std::vector<std::string> order;
    // Names() gives the events in the order they happened; the filter drops everything else, so
    // unrelated events cannot upset the comparison.
    for (const std::string& n : trace.Names())
        if (n == "outline_on" || n == "win" || n == "objects_left") order.push_back(n);
    EXPECT_EQ(order, (std::vector<std::string>{"outline_on", "win", "objects_left"}));
    // The small object was never hit, so its outline comes from the mark and not from being
    // broken.
    EXPECT_TRUE(outlined(small));
    EXPECT_TRUE(outlined(big));
    EXPECT_EQ(trace.Named("objects_left").back()["count"], 1);
}

// Worth reported without being announced (room pieces do that) carries progress past 100 % and the
// counter below zero; both are shown as they are.
TEST_F(ProgressTest, ProgressPastTheWholeAndCounterBelowZeroAreShownUnchanged) {
    StartLevel({.savedLevel = 10, .secondsToWait = 100.0f});
    logic->AddMaxProgress(10.0f);
    struct Step {
        float progress;
        int left;
    };
    // One announcement counts as one object and each report takes one off, whatever its worth.
    // With 10 announced, three reports of 10 give 1.0, 2.0 and 3.0 and leave 0, -1 and -2.
    const Step steps[] = {{1.0f, 0}, {2.0f, -1}, {3.0f, -2}};
    for (const Step& st : steps) {
        logic->AddProgress(10.0f);
        EXPECT_FLOAT_EQ(logic->Progress(), st.progress);
        EXPECT_EQ(logic->ObjectsLeft(), st.left);
        EXPECT_EQ(trace.Named("objects_left").back()["count"], st.left);
        EXPECT_EQ(trace.Named("objects_left").back()["text"], std::to_string(st.left) + "件物品剩余");
    }
    // All three reports lie past 90 %, yet only the first one wins.
    EXPECT_EQ(count("win"), 1);
    // The bar is full, not overfull.
    EXPECT_FLOAT_EQ(bar(), 1.0f);
}

TEST_F(ProgressTest, RoomWithNothingToCountIsNeverWonAndDividesByNothing) {
    StartLevel({.savedLevel = 10});
    // Nothing was announced, so the total stays 0 while 3 * 5 = 15 is still gathered. Dividing the
    // two would give infinity, which is what the finite check rules out.
    for (int i = 0; i < 3; ++i) logic->AddProgress(5.0f);
    EXPECT_EQ(logic->TotalProgress(), 0.0f);
    EXPECT_EQ(logic->CurrentProgress(), 15.0f);
    EXPECT_TRUE(std::isfinite(logic->Progress()));
    EXPECT_EQ(bar(), 0.0f);
    EXPECT_FALSE(logic->Won());
    // Gives a win or a level end that comes some frames later the chance to show itself.
    Run(30);
    EXPECT_EQ(count("win"), 0);
    EXPECT_EQ(count("level_end"), 0);
}

TEST_F(ProgressTest, CoinsAreASixthOfTheWorthRoundedHalfToEven) {
    StartLevel({.savedLevel = 10});
    struct Case {
        float worth;
        int coins;
    };
    // Halves go to the even neighbour: 15 / 6 = 2.5 gives 2, 21 / 6 = 3.5 gives 4, and 3 / 6 = 0.5
    // gives 0. Other values round to the nearest: 40 / 6 = 6.67 gives 7.
    const Case cases[] = {{15, 2}, {21, 4}, {3, 0}, {9, 2}, {27, 4}, {33, 6}, {6, 1}, {10, 2}, {40, 7}, {0, 0}};
    for (const Case& c : cases) {
        // The level's coins add up over the cases, so only the difference belongs to this call.
        // The traced value is the running sum.
        const int before = logic->CoinsThisLevel;
        logic->AddGoldThisLevel(c.worth);
        EXPECT_EQ(logic->CoinsThisLevel - before, c.coins) << "worth " << c.worth;
        EXPECT_EQ(trace.Named("coins").back()["this_level"], logic->CoinsThisLevel);
    }
    EXPECT_EQ(logic->saveData.coins, 0) << "credited only at the level end";
}

// After the win and secondsToWait: the coins are credited, the level's whole time is added to the
// interstitial counter, the level has ended (which freezes the timer reading) and the player is
// blocked. Nothing is written to the file.
TEST_F(ProgressTest, LevelEndAfterTheWaitCreditsCoinsAddsTheTimeAndBlocksThePlayer) {
    // Also run without a player, since the level end has to work when there is nobody to block.
    for (bool withPlayer : {true, false}) {
        SCOPED_TRACE(withPlayer ? "with a player" : "without a player");
        trace.Clear();
        StartLevel({.savedLevel = 7, .interstitialCounter = 7.0f, .coins = 100, .secondsToWait = 1.5f, .player = withPlayer});
        Run(30);  // half a second in the lobby
        const float lobby = eng::Time::TimeSinceSceneLoad();
        EXPECT_NEAR(logic->intertimer(), 7.0f + lobby, 1e-4f) << "the reading runs during the level";

        logic->AddMaxProgress(60.0f);
        // 60 / 6 = 10 coins, which takes the purse from 100 to 110 at the level end.
        logic->AddGoldThisLevel(60.0f);
        logic->AddProgress(60.0f);
        ASSERT_TRUE(logic->Won());
        int frames = 0;
        // During the wait nothing may be credited and the player stays free. The limit of 200
        // frames keeps the loop from running forever if the level never ends.
        while (!logic->LevelEnded() && frames < 200) {
            EXPECT_EQ(logic->saveData.coins, 100);
            if (player) {
                EXPECT_FALSE(player->Blocked);
            }
            Run(1);
            ++frames;
        }
        ASSERT_TRUE(logic->LevelEnded());
        // 1.5 seconds at 60 frames a second are 90 frames, with one frame of slack either way.
        EXPECT_GE(frames, 89);
        EXPECT_LE(frames, 91);
        // Read before another frame runs, so it is the time at which the level ended. It includes
        // the half second in the lobby: about 0.5 + 1.5 = 2 seconds, which brings the counter to
        // about 9.
        const float levelTime = eng::Time::TimeSinceSceneLoad();
        EXPECT_EQ(logic->saveData.coins, 110);
        EXPECT_NEAR(logic->saveData.interstitialCounter, 7.0f + levelTime, 1e-4f);
        if (player) {
            EXPECT_TRUE(player->Blocked);
        }
        ASSERT_EQ(count("level_end"), 1);

        // The level's time is now part of the saved counter. If the reading still added the
        // running time, it would count it twice and grow by a second over the next 60 frames.
        const float frozen = logic->intertimer();
        EXPECT_EQ(frozen, logic->saveData.interstitialCounter);
        Run(60);
        EXPECT_EQ(logic->intertimer(), frozen);
        EXPECT_EQ(count("level_end"), 1);

        const SaveData onDisk = FileSave();
        EXPECT_EQ(onDisk.level, 7);
        EXPECT_EQ(onDisk.coins, 100);
        EXPECT_EQ(onDisk.interstitialCounter, 7.0f);
    }
}

TEST_F(ProgressTest, InterstitialFromLevelNumberThreeOnceMoreThanThirtySecondsGathered) {
    StartLevel({.savedLevel = 0});
    struct Case {
        int level;  // 0-based
        float counter;
        bool shown;
        float after;
    };
    // Both conditions are needed. Levels 0 and 1 show nothing even with 1000 seconds, and from
    // level 2 on exactly 30 is not enough while 30.001 is. Showing the advertisement sets the
    // counter to zero; otherwise it is kept.
    const Case cases[] = {
        {0, 1000.0f, false, 1000.0f}, {1, 1000.0f, false, 1000.0f}, {2, 30.0f, false, 30.0f},
        {2, 30.5f, true, 0.0f},       {9, 30.001f, true, 0.0f},      {9, 29.0f, false, 29.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level number " + std::to_string(c.level + 1) + ", counter " + std::to_string(c.counter));
        trace.Clear();
        logic->saveData.level = c.level;
        logic->saveData.interstitialCounter = c.counter;
        logic->Start(logic->DisplayInterstitial());
        Run(1);
        const auto ads = trace.Named("ad");
        // Stops the test on a wrong count, so ads[0] below is read only when it exists.
        ASSERT_EQ(ads.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(ads[0]["kind"], "interstitial");
        }
        EXPECT_EQ(logic->saveData.interstitialCounter, c.after);
    }
}

TEST_F(ProgressTest, SettingsFollowTheToggleOnlyWhileItIsInteractable) {
    StartLevel({.savedLevel = 3});
    struct Switch {
        const char* name;
        std::function<eng::Toggle*()> toggle;
        std::function<void()> adjust;
        bool* classWide;
        std::function<bool&()> saved;
    };
    // The explicit bool& return type lets the test write through saved(); a plain lambda would
    // return a copy. The class-wide flags outlive the test, and the last round, interactable and
    // flipped on, leaves both on.
    const Switch switches[] = {
        {"sound", [&] { return ui->soundToggle; }, [&] { logic->AdjustSoundSettings(); }, &SoundManager::SoundEnabled,
         [&]() -> bool& { return logic->saveData.soundEnabled; }},
        {"haptic", [&] { return ui->hapticToggle; }, [&] { logic->AdjustHapticSettings(); },
         &HapticManager::HapticEnabled, [&]() -> bool& { return logic->saveData.hapticEnabled; }},
    };
    for (const Switch& sw : switches) {
        for (bool interactable : {false, true}) {
            for (bool flipTo : {false, true}) {
                SCOPED_TRACE(std::string(sw.name) + (interactable ? ", interactable" : ", not interactable") +
                             ", flipped " + (flipTo ? "on" : "off"));
                *sw.classWide = !flipTo;
                // Both flags start opposite to the toggle's new state, so following it and
                // ignoring it give different results in each round.
                sw.saved() = !flipTo;
                eng::Toggle* t = sw.toggle();
                t->interactable = interactable;
                // Set without notifying, so a listener on the toggle cannot change the setting
                // before adjust() is called.
                t->SetIsOnWithoutNotify(flipTo);
                sw.adjust();
                const bool expected = interactable ? flipTo : !flipTo;
                EXPECT_EQ(*sw.classWide, expected);
                EXPECT_EQ(sw.saved(), expected);
            }
        }
    }
}
}  // namespace
