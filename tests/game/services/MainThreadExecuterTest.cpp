// The hand-over of other threads' callbacks to the frame thread: an action runs in the next
// frame, on the frame thread, once; one whose receiver is gone is dropped; nothing is queued
// before the executer exists.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/scene/Scene.h"
#include "game/services/quarrow/MainThreadExecuter.h"
#include "tests/game/services/AdsFixture.h"

namespace {
class MainThreadExecuterTest : public AdsFixture {};

TEST_F(MainThreadExecuterTest, ActionsFromAnotherThreadRunInTheNextFrameOnTheFrameThread) {
    StartLevel({.savedLevel = 3});
    MainThreadExecuter::Initialize();
    ASSERT_TRUE(MainThreadExecuter::Initialized());
    eng::Object* holder = scene.FindObject(MainThreadExecuter::ObjectName);
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->SurvivesLoads());

    const std::thread::id frameThread = std::this_thread::get_id();
    int runs = 0, dropped = 0;
    std::thread::id ranOn;
    auto receiver = std::make_shared<int>(0);
    auto gone = std::make_shared<int>(0);
    std::thread native([&] {
        MainThreadExecuter::RunInUpdate([&] {
            ++runs;
            ranOn = std::this_thread::get_id();
        });
        MainThreadExecuter::RunInUpdate([&] { ++*receiver; }, receiver);
        MainThreadExecuter::RunInUpdate([&] { ++dropped; }, gone);
    });
    native.join();
    gone.reset();  // the receiver went with its scene before the frame
    EXPECT_EQ(runs, 0) << "nothing runs on the caller's thread";
    Run(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, frameThread);
    EXPECT_EQ(*receiver, 1);
    EXPECT_EQ(dropped, 0);
    Run(3);
    EXPECT_EQ(runs, 1) << "once";

    // The executer outlives a scene load, and its queue keeps working.
    StartLevel({.savedLevel = 4});
    MainThreadExecuter::RunInUpdate([&] { ++runs; });
    Run(1);
    EXPECT_EQ(runs, 2);
    scene.Destroy(scene.FindObject(MainThreadExecuter::ObjectName));
    Run(1);
}
}  // namespace
