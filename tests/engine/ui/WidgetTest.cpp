#include <string>
#include <vector>

#include "UITestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEventSystem.h"

using namespace eng;

namespace {

// One finger's gesture, a frame per step.
struct Step {
    enum Kind { Down, Move, Up, Hold, DownUp } kind;  // DownUp: pressed and lifted within one frame
    glm::vec2 at;
};

struct Widgets : UIScene {
    UIEventSystem* events = nullptr;
    void SetUp() override {
        UIScene::SetUp();
        events = scene.Create("EventSystem")->Add<UIEventSystem>();
    }
    void Play(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            Frame([&] {
                if (s.kind == Step::Down || s.kind == Step::DownUp) Input::PointerDown(1, s.at);
                if (s.kind == Step::Move) Input::PointerMove(1, s.at);
                if (s.kind == Step::Up || s.kind == Step::DownUp) Input::PointerUp(1, s.at);
            });
        }
        Frame();  // the frame after the release: the touch is gone
    }
    void Tap(glm::vec2 at) { Play({{Step::Down, at}, {Step::Up, at}}); }

    Button* MakeButton(glm::vec2 center, int* clicks) {
        Image* image = Box("button", nullptr, center, {300, 120});
        auto* b = image->object().Add<Button>();
        b->AddListener([clicks] { ++*clicks; });
        return b;
    }
    Toggle* MakeToggle(glm::vec2 center, std::vector<bool>* changes) {
        Image* back = Box("toggle", nullptr, center, {120, 60});
        Image* mark = Box("mark", &back->object(), {60, 30}, {40, 40});
        auto* t = back->object().Add<Toggle>();
        t->graphic = mark;
        t->AddListener([changes](bool on) { changes->push_back(on); });
        return t;
    }
    // A slider whose track is (140, 900)-(940, 940) on the reference screen.
    Slider* MakeSlider(std::vector<float>* changes) {
        auto* s = Box("slider", nullptr, {540, 920}, {800, 40})->object().Add<Slider>();
        RectNode* fill = Filler("fill", &s->object());
        fill->object().Add<Image>();
        RectNode* handleArea = Filler("handleArea", &s->object());
        RectNode* handle = scene.Create("handle", &handleArea->object())->Add<RectNode>();
        handle->sizeDelta = {40, 60};
        handle->object().Add<Image>();
        s->fillRect = fill;
        s->handleRect = handle;
        if (changes) s->AddListener([changes](float v) { changes->push_back(v); });
        return s;
    }
};

}  // namespace

TEST_F(Widgets, ButtonClicksOnlyWhenReleasedOverItself) {
    struct Case {
        const char* what;
        std::vector<Step> gesture;
        int clicks;
    } cases[] = {
        {"tap", {{Step::Down, {540, 960}}, {Step::Up, {540, 960}}}, 1},
        {"press held over some frames, released inside",
         {{Step::Down, {450, 930}}, {Step::Hold, {}}, {Step::Move, {600, 990}}, {Step::Up, {600, 990}}}, 1},
        {"press and release within one frame", {{Step::DownUp, {540, 960}}, {Step::Hold, {}}}, 1},
        {"released elsewhere", {{Step::Down, {540, 960}}, {Step::Move, {540, 1300}}, {Step::Up, {540, 1300}}}, 0},
        {"slid off and back on before release",
         {{Step::Down, {540, 960}}, {Step::Move, {900, 1500}}, {Step::Move, {540, 960}}, {Step::Up, {540, 960}}}, 1},
        {"began beside it and slid onto it",
         {{Step::Down, {100, 100}}, {Step::Move, {540, 960}}, {Step::Up, {540, 960}}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int clicks = 0;
        Button* b = MakeButton({540, 960}, &clicks);
        Play(c.gesture);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(b->IsPressed());
        scene.Destroy(&b->object());
        Frame();
    }
}

TEST_F(Widgets, ButtonIgnoresTouchesWhenNotInteractableOrCovered) {
    int clicks = 0;
    Button* b = MakeButton({540, 960}, &clicks);
    Object* label = scene.Create("label", &b->object());
    label->Add<RectNode>()->Fill();
    label->Add<Text>()->raycastTarget = true;  // a hit on the label is a hit on its button
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);

    b->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    b->interactable = true;
    // Switched off while held (a screen closing under the finger): the release does not click.
    Frame([] { Input::PointerDown(1, {540, 960}); });
    b->interactable = false;
    Frame([] { Input::PointerUp(1, {540, 960}); });
    Frame();
    EXPECT_EQ(clicks, 1);
    b->interactable = true;

    auto* group = b->object().Add<CanvasGroup>();
    group->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    group->interactable = true;

    // Something drawn over the button takes the touch, even though it is no control.
    Image* cover = Box("cover", nullptr, {540, 960}, {100, 100});
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    Tap({660, 960});  // beside the cover, still on the button
    EXPECT_EQ(clicks, 2);
    cover->raycastTarget = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 3);

    // Every listener runs, in order.
    std::string order;
    b->onClick.clear();
    b->AddListener([&] { order += "a"; });
    b->AddListener([&] { order += "b"; });
    Tap({540, 960});
    EXPECT_EQ(order, "ab");
}

TEST_F(Widgets, ButtonTransitionsShowThePress) {
    int clicks = 0;
    Button* b = MakeButton({540, 960}, &clicks);
    Graphic* g = b->object().Get<Image>();
    Frame([] { Input::PointerDown(1, {540, 960}); });
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(g->tint, b->pressedColor);
    Frame([] { Input::PointerUp(1, {540, 960}); });
    EXPECT_EQ(g->tint, b->normalColor);
    b->interactable = false;
    Frame();
    EXPECT_EQ(g->tint, b->disabledColor);
    b->interactable = true;

    b->transition = Transition::ScalePunch;
    RectNode* r = b->object().Get<RectNode>();
    Frame([] { Input::PointerDown(1, {540, 960}); });
    EXPECT_FLOAT_EQ(r->feedbackScale, b->pressedScale);
    EXPECT_LT(r->Rect().Width(), 300.0f);
    Frame([] { Input::PointerUp(1, {540, 960}); });
    // The punch overshoots the rest size once and settles at it, within its duration.
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frame();
        largest = std::max(largest, r->feedbackScale);
    }
    EXPECT_GT(largest, 1.02f);
    EXPECT_LE(largest, b->punchScale);
    EXPECT_EQ(r->feedbackScale, 1.0f);
    EXPECT_EQ(r->object().LocalScale(), glm::vec3(1.0f));  // the object's own scale is left to tweens
    EXPECT_EQ(clicks, 2);  // both presses were released over the button
}

TEST_F(Widgets, ToggleFlipsOnTapsOnlyWhileInteractable) {
    std::vector<bool> changes;
    Toggle* t = MakeToggle({540, 960}, &changes);
    Frame();
    EXPECT_FALSE(t->graphic->Enabled());  // the mark shows the off state from the start

    Tap({540, 960});
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(t->graphic->Enabled());
    Tap({540, 960});
    EXPECT_FALSE(t->IsOn());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // A tap on a toggle that is not interactable changes nothing and tells nobody.
    t->interactable = false;
    Tap({540, 960});
    EXPECT_FALSE(t->IsOn());
    EXPECT_FALSE(t->graphic->Enabled());
    EXPECT_EQ(changes.size(), 2u);

    // Code may still set it (the settings screen mirrors saved values before enabling its
    // toggles); listeners hear only real changes.
    t->SetIsOn(true);
    t->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(t->graphic->Enabled());
    t->SetIsOnWithoutNotify(false);
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_FALSE(t->graphic->Enabled());

    // Made not interactable while held: the release changes nothing either.
    t->interactable = true;
    Frame([] { Input::PointerDown(1, {540, 960}); });
    t->interactable = false;
    Frame([] { Input::PointerUp(1, {540, 960}); });
    Frame();
    EXPECT_FALSE(t->IsOn());

    // Released off the toggle: no change.
    t->interactable = true;
    Play({{Step::Down, {540, 960}}, {Step::Move, {540, 1400}}, {Step::Up, {540, 1400}}});
    EXPECT_FALSE(t->IsOn());
}

TEST_F(Widgets, SliderClampsAndNotifiesOnlyOnChange) {
    std::vector<float> changes;
    Slider* s = MakeSlider(&changes);
    struct Case {
        float set, value;
        bool notifies;
    } cases[] = {
        {1.5f, 1.0f, true}, {1.0f, 1.0f, false}, {2.0f, 1.0f, false}, {-1.0f, 0.0f, true},
        {0.25f, 0.25f, true}, {0.25f, 0.25f, false}, {0.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        size_t before = changes.size();
        s->SetValue(c.set);
        EXPECT_EQ(s->Value(), c.value) << "set " << c.set;
        EXPECT_EQ(changes.size(), before + (c.notifies ? 1 : 0)) << "set " << c.set;
        if (c.notifies) {
            EXPECT_EQ(changes.back(), c.value);
        }
    }
    // A custom range with whole numbers.
    s->minValue = 10;
    s->maxValue = 20;
    s->wholeNumbers = true;
    s->SetValue(14.6f);
    EXPECT_EQ(s->Value(), 15.0f);
    EXPECT_FLOAT_EQ(s->NormalizedValue(), 0.5f);
    s->SetValue(99);
    EXPECT_EQ(s->Value(), 20.0f);
    // Fill and handle follow the value through their anchors.
    EXPECT_EQ(s->fillRect->anchorMax.x, 1.0f);
    s->SetNormalizedValue(0.3f);
    EXPECT_EQ(s->Value(), 13.0f);
    EXPECT_NEAR(s->handleRect->anchorMin.x, 0.3f, 1e-6f);
    EXPECT_NEAR(s->handleRect->Rect().Center().x, 140 + 0.3f * 800, 1e-3f);
}

TEST_F(Widgets, SliderFollowsTheFinger) {
    std::vector<float> changes;
    Slider* s = MakeSlider(&changes);
    Play({{Step::Down, {140 + 200, 920}}, {Step::Hold, {}}, {Step::Move, {140 + 600, 950}}, {Step::Move, {2000, 950}},
          {Step::Up, {2000, 950}}});
    EXPECT_EQ(changes.size(), 3u);
    ASSERT_GE(changes.size(), 2u);
    EXPECT_NEAR(changes[0], 0.25f, 1e-4f);
    EXPECT_NEAR(changes[1], 0.75f, 1e-4f);
    EXPECT_EQ(s->Value(), 1.0f);  // past the end of the track stays at the end
    // The fill now covers the whole track.
    EXPECT_NEAR(s->fillRect->Rect().Width(), 800.0f, 1e-3f);

    s->interactable = false;
    Play({{Step::Down, {140 + 400, 920}}, {Step::Up, {140 + 400, 920}}});
    EXPECT_EQ(s->Value(), 1.0f);
}

TEST_F(Widgets, ScrollbarHandleCoversSizeAndSnapsToSteps) {
    auto* bar = Box("bar", nullptr, {540, 500}, {1000, 40})->object().Add<Scrollbar>();
    RectNode* area = Filler("area", &bar->object());
    RectNode* handle = scene.Create("handle", &area->object())->Add<RectNode>();
    handle->anchorMin.y = 0;
    handle->anchorMax.y = 1;
    handle->sizeDelta = {0, 0};
    handle->object().Add<Image>();
    bar->handleRect = handle;
    std::vector<float> changes;
    bar->AddListener([&](float v) { changes.push_back(v); });

    // A progress bar: value 0, the progress as handle size.
    bar->SetSize(0.4f);
    EXPECT_TRUE(RectNear(handle->Rect(), UIRect{{40, 480}, {440, 520}}));
    bar->SetSize(1.7f);
    EXPECT_EQ(bar->Size(), 1.0f);
    bar->SetSize(0.4f);
    bar->SetValue(0.5f);
    EXPECT_TRUE(RectNear(handle->Rect(), UIRect{{340, 480}, {740, 520}}));

    bar->numberOfSteps = 5;
    struct Case {
        float set, value;
    } cases[] = {{0.3f, 0.25f}, {0.4f, 0.5f}, {0.99f, 1.0f}, {-3.0f, 0.0f}, {0.1f, 0.0f}};
    for (const Case& c : cases) {
        bar->SetValue(c.set);
        EXPECT_EQ(bar->Value(), c.value) << "set " << c.set;
    }
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 0.25f, 0.5f, 1.0f, 0.0f}));

    // Dragging the handle keeps the grabbed spot under the finger: 300 px is half the free travel.
    bar->numberOfSteps = 0;
    changes.clear();
    Play({{Step::Down, {100, 500}}, {Step::Move, {400, 500}}, {Step::Up, {400, 500}}});
    EXPECT_NEAR(bar->Value(), 0.5f, 1e-4f);
}

TEST_F(Widgets, ATouchAlreadyDownWhenTheUIWakesPressesNothing) {
    int clicks = 0;
    MakeButton({540, 960}, &clicks);
    events->SetEnabled(false);
    Frame([] { Input::PointerDown(1, {540, 960}); });
    events->SetEnabled(true);
    Play({{Step::Hold, {}}, {Step::Move, {545, 960}}, {Step::Up, {545, 960}}});
    EXPECT_EQ(clicks, 0);
    Tap({540, 960});  // the next touch is seen from its start
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, AControlRemovedWhilePressedIsForgotten) {
    int clicks = 0;
    Button* b = MakeButton({540, 960}, &clicks);
    Frame([] { Input::PointerDown(1, {540, 960}); });
    EXPECT_EQ(events->Pressed(), b);
    b->object().SetActive(false);
    EXPECT_EQ(events->Pressed(), nullptr);
    b->object().SetActive(true);
    Frame([] { Input::PointerUp(1, {540, 960}); });
    Frame();
    EXPECT_EQ(clicks, 0);
}
