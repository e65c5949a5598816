#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/RegisterUI.h"

// A scene with one canvas on a chosen screen, helpers to add rect nodes, and a frame step that
// feeds input the way the frame loop does (BeginFrame, then this frame's events, then updates).
struct UIScene : ::testing::Test {
    eng::Scene scene;
    eng::Canvas* canvas = nullptr;

    void SetUp() override {
        eng::RegisterUIComponents();
        eng::Scene::SetCurrent(&scene);
        eng::Input::Reset();
        eng::Input::SetScreenSize({1080.0f, 1920.0f});
        eng::Time::unscaledDeltaTime = 1.0f / 60.0f;
        eng::Time::deltaTime = 1.0f / 60.0f;
        canvas = MakeCanvas("Canvas");
    }
    void TearDown() override {
        eng::Input::Reset();
        eng::Scene::SetCurrent(nullptr);
    }

    eng::Canvas* MakeCanvas(const std::string& name, int sortOrder = 0) {
        eng::Canvas* c = scene.Create(name)->Add<eng::Canvas>();
        c->sortOrder = sortOrder;
        return c;
    }
    void SetScreen(glm::vec2 size) { eng::Input::SetScreenSize(size); }

    // A node of the given size centred at a point of the reference screen (anchored bottom-left).
    eng::RectNode* Node(const std::string& name, eng::Object* parent, glm::vec2 center, glm::vec2 size) {
        eng::Object* o = scene.Create(name, parent ? parent : &canvas->object());
        auto* r = o->Add<eng::RectNode>();
        r->anchorMin = r->anchorMax = glm::vec2(0.0f);
        r->anchoredPosition = center;
        r->sizeDelta = size;
        return r;
    }
    eng::Image* Box(const std::string& name, eng::Object* parent, glm::vec2 center, glm::vec2 size) {
        return Node(name, parent, center, size)->object().Add<eng::Image>();
    }
    // A node that fills its parent.
    eng::RectNode* Filler(const std::string& name, eng::Object* parent) {
        auto* r = scene.Create(name, parent)->Add<eng::RectNode>();
        r->Fill();
        return r;
    }

    // One frame of the loop: input ages, this frame's events arrive, components step.
    void Frame(const std::function<void()>& events = {}) {
        eng::Input::BeginFrame();
        if (events) events();
        scene.RunStarts();
        scene.RunUpdates();
        scene.RunFrameWaits();
        scene.RunEndOfFrame();
        scene.RunDeferred();
    }
};

inline ::testing::AssertionResult RectNear(const eng::UIRect& actual, const eng::UIRect& expected, float tol = 0.01f) {
    auto near = [tol](float a, float b) { return std::abs(a - b) <= tol; };
    if (near(actual.min.x, expected.min.x) && near(actual.min.y, expected.min.y) && near(actual.max.x, expected.max.x) &&
        near(actual.max.y, expected.max.y))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rect (" << actual.min.x << ", " << actual.min.y << ")-(" << actual.max.x
                                         << ", " << actual.max.y << "), expected (" << expected.min.x << ", "
                                         << expected.min.y << ")-(" << expected.max.x << ", " << expected.max.y << ")";
}
