/*
 * Checks which UI elements a screen point hits and in what order. The tests build small trees of
 * boxes in the UIScene fixture, raycast at hand-picked points and compare the hit names, front to
 * back, with a written list. Positions are in canvas units, which equal pixels until a test
 * changes the screen size. Elements are changed between raycasts without a layout or frame step,
 * so every query has to work from the current state of the tree.
 */
#include <string>
#include <vector>

#include "UITestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRaycaster.h"

using namespace eng;

namespace {

// Keeps the order of the hits, so a single comparison checks both which elements were hit and
// which lies in front.
std::vector<std::string> names(const std::vector<UIRaycastHit>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.object->name);
    return out;
}

using Names = std::vector<std::string>;

}  // namespace

TEST_F(UIScene, RaycastReturnsWhatDrawsOnTopFirst) {
    Image* panel = Box("panel", nullptr, {500, 500}, {400, 400});
    // Offsets count from the panel's bottom-left corner: 300 + 100 puts the centre at 400, and
    // half of 300 either way gives 250 to 550. The box therefore sticks out of the panel on two
    // sides.
    Box("first", &panel->object(), {100, 100}, {300, 300});   // child rects are in the panel's units
    Box("second", &panel->object(), {200, 200}, {300, 300});  // later sibling: over "first"
    Box("elsewhere", nullptr, {900, 1500}, {100, 100});
    // Panel spans (300,300)-(700,700); first (250,250)-(550,550) and second (350,350)-(650,650).
    EXPECT_EQ(names(UIRaycaster::RaycastAll(scene, {500, 500})), (Names{"second", "first", "panel"}));
    // Left of and below "second", which starts at 350, but inside the other two.
    EXPECT_EQ(names(UIRaycaster::RaycastAll(scene, {320, 320})), (Names{"first", "panel"}));
    // Past the end of "first" at 550 and still short of the end of "second" at 650.
    EXPECT_EQ(names(UIRaycaster::RaycastAll(scene, {600, 600})), (Names{"second", "panel"}));
    EXPECT_EQ(names(UIRaycaster::RaycastAll(scene, {690, 690})), (Names{"panel"}));
    EXPECT_TRUE(UIRaycaster::RaycastAll(scene, {100, 1500}).empty());
}

TEST_F(UIScene, HigherCanvasesAreHitFirstWhateverTheirCreationOrder) {
    Canvas* popup = MakeCanvas("Popup", 10);
    Canvas* under = MakeCanvas("Under", -5);
    Box("hud", nullptr, {540, 960}, {200, 200});
    // The anchors keep their defaults, which centre the node, so each 200 x 200 box covers (540,
    // 960), the point used in all the raycasts here.
    auto onCanvas = [&](Canvas* c, const std::string& name) {
        auto* r = scene.Create(name, &c->object())->Add<RectNode>();
        r->sizeDelta = {200, 200};
        r->object().Add<Image>();
    };
    onCanvas(popup, "popupBox");
    onCanvas(under, "underBox");
    // "hud" sits on the fixture's own canvas, so this order also needs that canvas to sort between
    // -5 and 10.
    EXPECT_EQ(names(UIRaycaster::RaycastAll(scene, {540, 960})), (Names{"popupBox", "hud", "underBox"}));
    // Changed after the first raycast: the order must be read anew on each call, not kept from
    // when the canvas was made. At -10 the popup falls behind "Under" at -5.
    popup->sortOrder = -10;
    EXPECT_EQ(names(UIRaycaster::RaycastAll(scene, {540, 960})), (Names{"hud", "underBox", "popupBox"}));
    // A raycaster on a canvas only sees that canvas.
    auto* raycaster = under->object().Add<UIRaycaster>();
    EXPECT_EQ(names(raycaster->Raycast({540, 960})), (Names{"underBox"}));
}

// Each case builds the same stack of three elements over one point, applies one change and lists
// what is still hit. The panel is reached as the parent of "box", so a change to it affects "box"
// as well but leaves "cover", its sibling, alone.
TEST_F(UIScene, PassedOverByTheRaycast) {
    struct Case {
        const char* what;
        std::function<void(Image* box, Image* cover)> change;
        Names hits;
    } cases[] = {
        {"everything shown", [](Image*, Image*) {}, {"cover", "box", "panel"}},
        {"hidden object", [](Image*, Image* c) { c->object().SetActive(false); }, {"box", "panel"}},
        {"hidden parent", [](Image* b, Image*) { b->object().Parent()->SetActive(false); }, {"cover"}},
        {"disabled graphic", [](Image* b, Image*) { b->SetEnabled(false); }, {"cover", "panel"}},
        {"not a raycast target", [](Image*, Image* c) { c->raycastTarget = false; }, {"box", "panel"}},
        {"group letting touches through",
         [](Image* b, Image*) { b->object().Parent()->Add<CanvasGroup>()->blocksRaycasts = false; },
         {"cover"}},
        {"group that still blocks but is not interactable",
         [](Image* b, Image*) { b->object().Parent()->Add<CanvasGroup>()->interactable = false; },
         {"cover", "box", "panel"}},
        {"disabled group is no group",
         [](Image* b, Image*) {
             // The group asks to let touches through but is itself disabled, so its setting must
             // not count and all three stay hit.
             auto* g = b->object().Parent()->Add<CanvasGroup>();
             g->blocksRaycasts = false;
             g->SetEnabled(false);
         },
         {"cover", "box", "panel"}},
        {"group on the canvas", [this](Image*, Image*) { canvas->object().Add<CanvasGroup>()->blocksRaycasts = false; },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* root = scene.Create("root", &canvas->object());
        Image* panel = Box("panel", root, {540, 960}, {400, 400});
        // (200, 200) is the middle of the 400 x 400 panel, which puts this box at (540, 960) too.
        Image* box = Box("box", &panel->object(), {200, 200}, {100, 100});
        Image* cover = Box("cover", root, {540, 960}, {50, 50});
        c.change(box, cover);
        EXPECT_EQ(names(UIRaycaster::RaycastAll(scene, {540, 960})), c.hits);
        scene.Destroy(root);
        // The group from the last case sits on the fixture's canvas, outside "root", so destroying
        // "root" does not take it away.
        if (CanvasGroup* g = canvas->object().Get<CanvasGroup>()) canvas->object().RemoveComponent(g);
        scene.RunDeferred();
    }
}

TEST_F(UIScene, LabelsLetTouchesThroughUnlessMadeTargets) {
    // Built with Node rather than Box, because Box would add an Image that is hit on its own
    // account.
    auto* label = Node("label", nullptr, {540, 960}, {300, 80})->object().Add<Text>();
    label->text = "关卡 12";
    EXPECT_FALSE(UIEventSystem::IsPointerOverUI({540, 960}));
    label->raycastTarget = true;
    EXPECT_TRUE(UIEventSystem::IsPointerOverUI({540, 960}));
    // The label is 80 high around y = 960, so it ends at 1000 and this point is above it.
    EXPECT_FALSE(UIEventSystem::IsPointerOverUI({540, 1100}));
}

// Half the diagonal of a 200 square is about 141. The point (90, 90) from the centre is outside
// the diamond, as 90 + 90 exceeds 141, while 135 straight up is inside.
TEST_F(UIScene, RaycastFollowsTurnedAndScaledElements) {
    Image* diamond = Box("diamond", nullptr, {540, 960}, {200, 200});
    diamond->object().Get<RectNode>()->SetRotation(45.0f);
    // The corner of the unturned square is outside the diamond; its tip is inside.
    EXPECT_TRUE(UIRaycaster::RaycastAll(scene, {630, 1050}).empty());
    EXPECT_EQ(UIRaycaster::RaycastAll(scene, {540, 960 + 135}).size(), 1u);
    diamond->object().Get<RectNode>()->SetLocalScale({0.5f, 0.5f});
    // Half scale brings the tip down to about 71 above the centre.
    EXPECT_TRUE(UIRaycaster::RaycastAll(scene, {540, 960 + 135}).empty());
    // At a lower resolution the same reference point is still on it.
    SetScreen({720, 1280});
    // The canvas scale is now 2/3, so 40 pixels are 60 canvas units, inside the tip at about 71.
    EXPECT_EQ(UIRaycaster::RaycastAll(scene, {360, 640 + 40}).size(), 1u);
}
