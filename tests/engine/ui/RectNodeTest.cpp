#include <cmath>

#include "UITestScene.h"

using namespace eng;

namespace {

struct Placement {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UIRect on9x16;    // 1080 x 1920
    UIRect on9x19_5;  // 1080 x 2340
};

// Worked out by hand on the reference width (scale 1 on both screens, as the canvas matches width).
const Placement placements[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
     {{440, 910}, {640, 1010}}, {{440, 1120}, {640, 1220}}},
    {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {40, -60}, {300, 120},
     {{40, 1740}, {340, 1860}}, {{40, 2160}, {340, 2280}}},
    {"bottom bar stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {-80, 150},
     {{40, 100}, {1040, 250}}, {{40, 100}, {1040, 250}}},
    {"full stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200},
     {{50, 100}, {1030, 1820}}, {{50, 100}, {1030, 2240}}},
    {"right edge, pivot right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {100, 100},
     {{960, 910}, {1060, 1010}}, {{960, 1120}, {1060, 1220}}},
    {"vertical span of the middle half", {0.5f, 0.25f}, {0.5f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {200, 0},
     {{440, 480}, {640, 1440}}, {{440, 585}, {640, 1755}}},
    {"pivot off centre shifts the rect, not the anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0, 0}, {200, 100},
     {{490, 885}, {690, 985}}, {{490, 1095}, {690, 1195}}},
};

}  // namespace

TEST_F(UIScene, RectNodePlacementsOnTallAndTallerPhones) {
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        auto* r = scene.Create(p.name, &canvas->object())->Add<RectNode>();
        r->anchorMin = p.anchorMin;
        r->anchorMax = p.anchorMax;
        r->pivot = p.pivot;
        r->anchoredPosition = p.anchoredPosition;
        r->sizeDelta = p.sizeDelta;
        SetScreen({1080, 1920});
        EXPECT_TRUE(RectNear(r->Rect(), p.on9x16));
        SetScreen({1080, 2340});
        EXPECT_TRUE(RectNear(r->Rect(), p.on9x19_5));
        // The same phone shape at a lower resolution: the layout shrinks with the canvas scale.
        SetScreen({720, 1560});
        UIRect scaled{p.on9x19_5.min * (2.0f / 3.0f), p.on9x19_5.max * (2.0f / 3.0f)};
        EXPECT_TRUE(RectNear(r->Rect(), scaled, 0.02f));
    }
}

TEST_F(UIScene, CanvasScaleBlendsWidthAndHeightRatiosInLogSpace) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    } cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},     {{1080, 2340}, 0.0f, 1.0f},  {{1080, 2340}, 1.0f, 2340.0f / 1920.0f},
        {{720, 1280}, 0.5f, 2.0f / 3},  {{540, 1920}, 0.5f, 0.70711f},  // sqrt(0.5 * 1)
        {{2160, 3840}, 0.3f, 2.0f},     {{1080, 1920}, 7.0f, 1.0f},  // match is clamped
    };
    for (const Case& c : cases) {
        SetScreen(c.screen);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST_F(UIScene, MatchingHeightKeepsVerticalLayoutAndNarrowsTheCanvas) {
    canvas->matchWidthOrHeight = 1.0f;
    SetScreen({1080, 2340});
    auto* r = scene.Create("topRight", &canvas->object())->Add<RectNode>();
    r->anchorMin = r->anchorMax = r->pivot = glm::vec2(1.0f);
    r->sizeDelta = {100, 100};
    float s = 2340.0f / 1920.0f;
    // Canvas units: 1080/s wide and 1920 tall; the corner stays in the screen corner.
    EXPECT_TRUE(RectNear(r->Rect(), UIRect{{1080 - 100 * s, 2340 - 100 * s}, {1080, 2340}}, 0.02f));
    EXPECT_NEAR(canvas->FullFrame().local.Width(), 1080.0f / s, 0.01f);
}

TEST_F(UIScene, ChildrenLayOutInTheirParentRect) {
    auto* panel = scene.Create("panel", &canvas->object())->Add<RectNode>();
    panel->anchorMin = panel->anchorMax = {0.5f, 0.5f};
    panel->pivot = {0.0f, 0.0f};  // a pivot away from the centre must not shift the children's anchors
    panel->sizeDelta = {400, 200};
    auto* child = scene.Create("child", &panel->object())->Add<RectNode>();
    child->anchorMin = {0.5f, 0.0f};
    child->anchorMax = {1.0f, 1.0f};
    child->sizeDelta = {-20, -20};
    // Panel: (540, 960)-(940, 1160). Child spans its right half, 10 in from each side.
    EXPECT_TRUE(RectNear(panel->Rect(), UIRect{{540, 960}, {940, 1160}}));
    EXPECT_TRUE(RectNear(child->Rect(), UIRect{{750, 970}, {930, 1150}}));
    EXPECT_NEAR(child->Size().x, 180.0f, 1e-3f);
}

TEST_F(UIScene, ScaleAndRotationTurnAboutThePivot) {
    auto* r = scene.Create("r", &canvas->object())->Add<RectNode>();
    r->pivot = {0.0f, 0.0f};
    r->sizeDelta = {200, 100};
    r->SetLocalScale({2.0f, 0.5f});
    // Pivot at the canvas centre; the rect grows right and shrinks down from there.
    EXPECT_TRUE(RectNear(r->Rect(), UIRect{{540, 960}, {940, 1010}}));

    r->SetLocalScale({1.0f, 1.0f});
    r->SetRotation(90.0f);
    EXPECT_NEAR(r->Rotation(), 90.0f, 1e-3f);
    // Turned a quarter counter-clockwise about the bottom-left pivot: it now extends left and up.
    EXPECT_TRUE(RectNear(r->Rect(), UIRect{{440, 960}, {540, 1160}}, 0.02f));
    // A point inside the bounds but outside the turned rect's own area is outside the frame.
    RectFrame f = r->Frame();
    EXPECT_TRUE(f.Contains({500, 1100}));
    EXPECT_FALSE(f.Contains({560, 1000}));
}

TEST_F(UIScene, MovingTheObjectMovesTheAnchoredPosition) {
    auto* r = scene.Create("popup", &canvas->object())->Add<RectNode>();
    r->sizeDelta = {300, 300};
    r->Rect();
    // The pivot's local position is relative to the parent's origin (here the canvas's bottom-left).
    EXPECT_EQ(glm::vec2(r->object().LocalPosition()), glm::vec2(540, 960));
    // A node tween slides the popup by local x: the layout follows and keeps the move.
    r->object().SetLocalPosition({540 + 500, 960, 0});
    EXPECT_TRUE(RectNear(r->Rect(), UIRect{{890, 810}, {1190, 1110}}));
    EXPECT_EQ(r->AnchoredPosition(), glm::vec2(500, 0));
    // An explicit anchored position wins over the earlier move.
    r->SetAnchoredPosition({0, -100});
    EXPECT_TRUE(RectNear(r->Rect(), UIRect{{390, 710}, {690, 1010}}));
    // Resizing the screen keeps the anchored position, and the local position follows the anchor.
    SetScreen({1080, 2340});
    EXPECT_TRUE(RectNear(r->Rect(), UIRect{{390, 920}, {690, 1220}}));
    EXPECT_EQ(r->AnchoredPosition(), glm::vec2(0, -100));
}

TEST_F(UIScene, SetSizeWorksForFixedAndStretchedNodes) {
    auto* fixed = scene.Create("fixed", &canvas->object())->Add<RectNode>();
    fixed->SetSize({320, 64});
    EXPECT_EQ(fixed->sizeDelta, glm::vec2(320, 64));
    auto* stretched = scene.Create("stretched", &canvas->object())->Add<RectNode>();
    stretched->anchorMin = {0, 0};
    stretched->anchorMax = {1, 0};
    stretched->SetSize({1000, 50});
    EXPECT_EQ(stretched->sizeDelta, glm::vec2(-80, 50));
    EXPECT_NEAR(stretched->Rect().Width(), 1000.0f, 1e-3f);
}

TEST_F(UIScene, SafeAreaInsetsKeepContentOffTheNotchUnlessIgnored) {
    canvas->topInset = 90;
    canvas->bottomInset = 40;
    auto* header = scene.Create("header", &canvas->object())->Add<RectNode>();
    header->anchorMin = {0, 1};
    header->anchorMax = {1, 1};
    header->pivot = {0.5f, 1};
    header->sizeDelta = {0, 100};
    auto* backdrop = scene.Create("backdrop", &canvas->object())->Add<RectNode>();
    backdrop->Fill();
    backdrop->ignoreSafeArea = true;
    auto* content = scene.Create("content", &canvas->object())->Add<RectNode>();
    content->Fill();
    EXPECT_TRUE(RectNear(header->Rect(), UIRect{{0, 1730}, {1080, 1830}}));
    EXPECT_TRUE(RectNear(backdrop->Rect(), UIRect{{0, 0}, {1080, 1920}}));
    EXPECT_TRUE(RectNear(content->Rect(), UIRect{{0, 40}, {1080, 1830}}));
    // A larger notch reported by the platform (in screen pixels) wins over the authored inset.
    Canvas::platformInsets = {150, 0};
    EXPECT_TRUE(RectNear(header->Rect(), UIRect{{0, 1670}, {1080, 1770}}));
    Canvas::platformInsets = {0, 0};
}

TEST_F(UIScene, NodesUnderAPlainObjectUseTheRectAboveIt) {
    auto* panel = Node("panel", nullptr, {300, 300}, {200, 200});
    Object* group = scene.Create("group", &panel->object());
    auto* child = scene.Create("child", group)->Add<RectNode>();
    child->Fill();
    EXPECT_TRUE(RectNear(child->Rect(), panel->Rect()));
}
