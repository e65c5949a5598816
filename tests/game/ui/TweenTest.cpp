/*
 * Checks the coroutine-style tweens that scale, move and fade elements, and the curve-driven size
 * animation with its end-of-pass listeners. A bare component starts each tween, and the tests
 * advance it by running frames of a chosen length. The tween's rate is the share of the whole path
 * covered per second, so rate 2 takes half a second whatever the distance. Starting a tween
 * applies its first step at once, which is why frame counts here are one short of the step counts.
 */
#include <gtest/gtest.h>
#include <array>
#include <functional>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "game/ui/SizeAnimation.h"
#include "game/ui/UI.h"

using namespace eng;

namespace {
// Has no behaviour of its own; it exists because a tween is started on a component.
class Host : public Component {
    SH_COMPONENT(Host)
};

struct TweenFixture : ::testing::Test {
    // Members are initialised in declaration order, so the engine must stay first: the element
    // comes from its scene and the host from the element.
    Engine engine;
    Object* element = engine.GetScene().Create("element");
    Host* host = element->Add<Host>();
};
}  // namespace

TEST_F(TweenFixture, RateTwoReachesItsEndOnTheFrameAfterHalfASecondAtAnyFrameRate) {
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        // A scale of 5 lies outside the tween's range, so reading 2 / fps after the start shows
        // that the tween sets the scale from its own start value.
        element->SetLocalScale(glm::vec3(5.0f));
        // The first step is applied inside Start with the length of the last frame, so one frame
        // at this rate has to run beforehand.
        engine.RunFrame(1.0f / fps);
        SequenceHandle h = host->Start(UI::ScaleUIElement(element, 0.0f, 1.0f, 2.0f));
        EXPECT_NEAR(element->LocalScale().x, 2.0f / fps, 1e-5f) << "the first step is applied at once";
        int frames = 0;
        // The limit of 1000 frames turns a tween that never arrives into a failed check instead of
        // a hang.
        while (element->LocalScale().x < 1.0f && frames < 1000) {
            engine.RunFrame(1.0f / fps);
            ++frames;
        }
        // ceil(0.5 s × fps) steps in all, the first of them before any frame ran (one frame either way for float sums).
        EXPECT_NEAR(frames + 1, std::ceil(0.5f * fps), 1.0f) << fps;
        EXPECT_EQ(element->LocalScale().x, 1.0f) << "the end value is exact";
        EXPECT_TRUE(h.Running());
        engine.RunFrame(1.0f / fps);
        EXPECT_FALSE(h.Running()) << "the tween ends on the frame after it reached its end";
    }
}

TEST_F(TweenFixture, FadesEndExactlyOnTargetAndAStoppedTweenKeepsItsValue) {
    Material mat;
    auto* image = element->Add<Image>();
    // The fade is given the address of a local material, which must outlive it. At rate 3 it needs
    // about 20 steps, so the 40 frames below finish it well before the test returns.
    host->Start(UI::FadeMaterial(&mat, 1.0f, 0.25f, 3.0f));
    host->Start(UI::FadeImage(image, 0.0f, 0.7f, 3.0f));
    for (int i = 0; i < 40; ++i) engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(mat.GetFloat("_Alpha"), 0.25f);
    EXPECT_EQ(image->color.a, 0.7f);

    SequenceHandle h = host->Start(UI::MoveElement(element, {0, 0, 0}, {100, 0, 0}, 1.0f));
    for (int i = 0; i < 15; ++i) engine.RunFrame(1.0f / 60.0f);
    // The step at the start plus 15 frames make 16 steps of 1/60, so x is about 26.7 of 100. The
    // 60 frames after the stop would have been enough to finish the move.
    float mid = element->LocalPosition().x;
    h.Stop();
    for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(element->LocalPosition().x, mid);
    EXPECT_GT(mid, 20.0f);
    EXPECT_LT(mid, 30.0f);
}

TEST_F(TweenFixture, BigFrameJumpsToTheEndAndZeroRateNeverEnds) {
    SequenceHandle jump = host->Start(UI::OpenClosePopup(element, -500.0f, 0.0f, 0.5f, 1.0f, 2.0f));
    // Moves x and z away after the first step, so the zeros checked below must come from a later
    // step.
    element->SetLocalPosition({7, element->LocalPosition().y, 7});
    // One second at rate 2 asks for twice the path, and the result must stop at the end values
    // instead of overshooting.
    engine.RunFrame(1.0f);
    EXPECT_EQ(element->LocalPosition(), glm::vec3(0, 0, 0)) << "x and z are set to 0 too";
    EXPECT_EQ(element->LocalScale(), glm::vec3(1.0f));
    // With rate 0 each step adds nothing, so four seconds of frames leave it running. Those same
    // frames give the popup tween the extra frame it needs to end.
    SequenceHandle never = host->Start(UI::ScaleUIElement(element, 0.0f, 1.0f, 0.0f));
    for (int i = 0; i < 120; ++i) engine.RunFrame(1.0f / 30.0f);
    EXPECT_TRUE(never.Running());
    EXPECT_FALSE(jump.Running());
}

// The mode is changed during playback and takes effect on the next frame. With a curve fixed at 0
// and a rest scale of 1, ADD gives 1 + 0 and APPLY gives 0. The 20 frames that follow must bring
// exactly one end event.
TEST_F(TweenFixture, SizeAnimationModesAndPassEnd) {
    auto* anim = element->Add<SizeAnimation>();
    anim->curve.x = anim->curve.y = anim->curve.z = AnimationCurve::Constant(0.0f);
    anim->loop = false;
    anim->mode = SizeAnimationMode::ADD;
    int ends = 0;
    anim->Subscribe([&] { ++ends; });
    anim->Play(true);
    engine.RunFrame(0.1f);
    EXPECT_EQ(element->LocalScale(), glm::vec3(1.0f)) << "ADD of a zero curve keeps the rest size";
    anim->mode = SizeAnimationMode::APPLY;
    engine.RunFrame(0.1f);
    EXPECT_EQ(element->LocalScale(), glm::vec3(0.0f)) << "APPLY of a zero curve gives scale 0";
    for (int i = 0; i < 20; ++i) engine.RunFrame(0.1f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(element->LocalScale(), glm::vec3(1.0f)) << "a pass without loop snaps back to the rest size";
}

// Listeners that change the subscriptions from inside the event: the running listener stays
// alive (a heap-use-after-free under AddressSanitizer otherwise), the event goes to those
// subscribed when it was raised and not since removed, and the changes hold for the next pass.
TEST_F(TweenFixture, SizeAnimationListenersMayChangeTheSubscriptionsWhileTheEventRuns) {
    struct Case {
        const char* name;
        // What the first listener does; the calls of each listener are counted in order a, b, c.
        std::function<void(SizeAnimation&, uint64_t self, uint64_t other, std::vector<int>& calls)> act;
        std::vector<int> afterFirstPass, afterSecondPass;
    };
    // A listener added during a pass waits for the next one. In the second case the first pass
    // counts a and b and adds c; the second pass counts a, b and that c while a adds another,
    // giving 2, 2, 1.
    const Case cases[] = {
        {"cleans", [](SizeAnimation& a, uint64_t, uint64_t, std::vector<int>&) { a.Clean(); }, {1, 0, 0}, {1, 0, 0}},
        {"subscribes another",
         [](SizeAnimation& a, uint64_t, uint64_t, std::vector<int>& calls) {
             a.Subscribe([&calls] { ++calls[2]; });
         },
         {1, 1, 0}, {2, 2, 1}},
        {"unsubscribes itself", [](SizeAnimation& a, uint64_t self, uint64_t, std::vector<int>&) { a.Unsubscribe(self); },
         {1, 1, 0}, {1, 2, 0}},
        {"unsubscribes the next", [](SizeAnimation& a, uint64_t, uint64_t other, std::vector<int>&) { a.Unsubscribe(other); },
         {1, 0, 0}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* anim = element->Add<SizeAnimation>();
        anim->curve.x = anim->curve.y = anim->curve.z = AnimationCurve::Constant(0.0f);
        // A pass lasts about three frames of 1/30 s, and looping provides the second pass.
        anim->duration = 0.1f;
        anim->loop = true;
        std::vector<int> calls(3, 0);
        uint64_t first = 0, second = 0;
        // Captures big enough to live on the heap, so that freeing the running one shows.
        std::array<uint64_t, 16> padding{};
        // The ids are captured by reference because they are known only once Subscribe has
        // returned; the listener reads them later, when the event runs. The padding is captured by
        // value and is all zero, so reading it after act adds nothing to the count but does touch
        // the running listener's own storage.
        first = anim->Subscribe([&, padding] {
            ++calls[0];
            c.act(*anim, first, second, calls);
            calls[0] += int(padding[3]);
        });
        second = anim->Subscribe([&calls, padding] { calls[1] += 1 + int(padding[5]); });
        anim->Play(true);
        int frames = 0;
        while (calls == std::vector<int>(3, 0) && frames++ < 30) engine.RunFrame(1.0f / 30.0f);
        EXPECT_EQ(calls, c.afterFirstPass);
        const std::vector<int> before = calls;
        frames = 0;
        while (calls == before && frames++ < 30) engine.RunFrame(1.0f / 30.0f);
        // Applies when no further call is expected, as after Clean. The wait above has then run
        // out its 30 frames, and ten more must not bring a call either.
        if (c.afterSecondPass == c.afterFirstPass) {
            for (int i = 0; i < 10; ++i) engine.RunFrame(1.0f / 30.0f);
        }
        EXPECT_EQ(calls, c.afterSecondPass);
        // The listeners refer to locals of this loop pass, and the next case adds another
        // animation to the same element. Stopping and disabling this one keeps it from calling
        // them or competing for the scale.
        anim->Stop();
        anim->SetEnabled(false);
    }
}
