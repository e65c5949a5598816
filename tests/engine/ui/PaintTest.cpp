/*
 * Builds small UI trees, paints them into a mesh in memory and checks the resulting quads, without
 * a renderer. Draw clears the mesh and fills it from the scene, after which Corner and Reds read
 * positions, colours and order back. Changes to a component show up only after another Draw, so
 * tests alter a field, draw again and compare. Expected positions are worked out in reference
 * pixels and multiplied by the canvas scale, which is 1 at the default 1080 x 1920 screen.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "UITestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextOutline.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UIPainter.h"

using namespace eng;

namespace {

struct Paint : UIScene {
    UIMesh mesh;
    void Draw(glm::vec2 screen = {1080, 1920}) {
        mesh.Clear();
        UIPainter::Paint(scene, screen, mesh);
    }
    // Each quad is four vertices in a row, so corner 1 of quad 2 is vertex 9. Corner 0 is bottom
    // left, 1 bottom right and 2 top right. The reference points into the mesh, so don't keep it
    // across a Draw.
    const UIVertex& Corner(size_t quad, int corner) const { return mesh.Vertices()[quad * 4 + size_t(corner)]; }
    // Quads are told apart by their red channel (premultiplied, so with alpha 1 it is the colour).
    std::vector<float> Reds() const {
        std::vector<float> out;
        for (size_t q = 0; q < mesh.QuadCount(); ++q) out.push_back(Corner(q, 0).color.r);
        return out;
    }
    // The boxes share one place and size, so only the red value tells them apart; give each a
    // different one.
    Image* Coloured(const std::string& name, Object* parent, float red) {
        Image* i = Box(name, parent, {500, 500}, {100, 100});
        i->color = Color{red, 0, 0, 1};
        return i;
    }
    // Every byte is 255, an opaque white sprite, so only its size and its identity as a texture
    // matter.
    static Sprite* MakeSprite(const std::string& name, int w, int h) {
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 255);
        return Assets::Add<Sprite>(name, Sprite::FromPixels(w, h, rgba));
    }
};

}  // namespace

TEST_F(Paint, TreeOrderParentsFirstThenChildrenThenLaterSiblingsAndCanvasesBySortOrder) {
    // Top is created before Bottom, so creation order alone would give the wrong result: the sort
    // orders 5 and -1 must put 0.9 last and 0.05 first.
    Canvas* top = MakeCanvas("Top", 5);
    Canvas* bottom = MakeCanvas("Bottom", -1);
    Image* a = Coloured("a", nullptr, 0.1f);
    Coloured("a1", &a->object(), 0.2f);
    Coloured("a2", &a->object(), 0.3f);
    Coloured("b", nullptr, 0.4f);
    auto onCanvas = [&](Canvas* c, float red) {
        auto* i = scene.Create("x", &c->object())->Add<RectNode>()->object().Add<Image>();
        i->color = Color{red, 0, 0, 1};
    };
    onCanvas(top, 0.9f);
    onCanvas(bottom, 0.05f);
    Draw();
    std::vector<float> expected{0.05f, 0.1f, 0.2f, 0.3f, 0.4f, 0.9f};
    ASSERT_EQ(Reds().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(Reds()[i], expected[i]) << i;
}

TEST_F(Paint, HiddenThingsAndEmptyGroupsDrawNothing) {
    Image* a = Coloured("a", nullptr, 0.1f);
    Coloured("child", &a->object(), 0.2f);
    Image* hidden = Coloured("hidden", nullptr, 0.3f);
    hidden->object().SetActive(false);
    Image* disabled = Coloured("disabled", nullptr, 0.4f);
    disabled->SetEnabled(false);
    Image* faded = Coloured("faded", nullptr, 0.5f);
    Coloured("fadedChild", &faded->object(), 0.6f);
    // A group alpha of zero removes the whole subtree, so both 0.5 and 0.6 are missing from the
    // result.
    faded->object().Add<CanvasGroup>()->alpha = 0.0f;
    Draw();
    // Exact comparison works because multiplying by an alpha of 1 leaves the red values unchanged.
    EXPECT_EQ(Reds(), (std::vector<float>{0.1f, 0.2f}));
}

TEST_F(Paint, CanvasGroupAlphaMultipliesDownTheTree) {
    Image* outer = Box("outer", nullptr, {500, 500}, {100, 100});
    outer->color = Color{1, 1, 1, 0.8f};
    outer->object().Add<CanvasGroup>()->alpha = 0.5f;
    // Expected alpha is 1 x 0.5 x 0.5 = 0.25. The outer image's own 0.8 is not inherited; only
    // group alphas pass down, otherwise this would come to 0.2.
    Image* inner = Box("inner", &outer->object(), {50, 50}, {10, 10});
    inner->object().Add<CanvasGroup>()->alpha = 0.5f;
    inner->color = Color{1, 0.5f, 0, 1};
    Draw();
    ASSERT_EQ(mesh.QuadCount(), 2u);
    EXPECT_FLOAT_EQ(Corner(0, 0).color.a, 0.4f);
    // Premultiplied: colour channels carry the alpha.
    EXPECT_EQ(Corner(1, 0).color, glm::vec4(0.25f, 0.125f, 0.0f, 0.25f));
}

TEST_F(Paint, QuadsWithoutTexturesJoinTheOpenBatch) {
    Sprite* coin = MakeSprite("test/coin", 4, 4);
    Sprite* key = MakeSprite("test/key", 4, 4);
    struct Case {
        // Null stands for an image without a sprite. In coin, null, key, null, key, coin the nulls
        // join whichever batch is open, leaving coin, key and coin: three batches. A batch that
        // opens with nulls takes on the first texture that follows, so null, coin, null, coin is
        // one.
        std::vector<Sprite*> order;
        size_t batches;
    } cases[] = {
        {{nullptr, coin, nullptr, coin}, 1},
        {{coin, key}, 2},
        {{coin, nullptr, key, nullptr, key, coin}, 3},
        {{nullptr, nullptr}, 1},
    };
    for (const Case& c : cases) {
        Object* root = scene.Create("root", &canvas->object());
        for (Sprite* s : c.order) {
            Image* i = Box("i", root, {500, 500}, {50, 50});
            i->sprite = s;
        }
        Draw();
        EXPECT_EQ(mesh.Batches().size(), c.batches);
        EXPECT_EQ(mesh.QuadCount(), c.order.size());
        scene.Destroy(root);
        // Destroy is completed here; without this step the old root could still be painted in the
        // next case and add to its counts.
        scene.RunDeferred();
    }
}

TEST_F(Paint, PanelsAndTextShareOneDrawCall) {
    for (int i = 0; i < 3; ++i) {
        Image* panel = Box("panel", nullptr, {540, 300.0f + 400 * i}, {600, 200});
        panel->type = ImageType::Rounded;
        panel->cornerRadius = 30;
        auto* label = Filler("label", &panel->object())->object().Add<Text>();
        label->text = "件物品剩余 " + std::to_string(i);
    }
    Draw();
    ASSERT_EQ(mesh.QuadCount(), 3u * (1 + 6));  // a panel and six glyphs each (the space draws nothing)
    EXPECT_EQ(mesh.Batches().size(), 1u);
    // The panels have no sprite and so take on the font's atlas page as their texture. A glyph on
    // a second page would split the batch.
    EXPECT_EQ(mesh.Batches()[0].texture, &Font::Default()->Atlas().Page(0));
}

TEST_F(Paint, FilledSlicedAndRoundedImagesShapeTheirQuads) {
    SetScreen({720, 1280});  // canvas scale 2/3: shape parameters are in screen pixels
    Image* bar = Box("bar", nullptr, {540, 960}, {600, 60});
    bar->type = ImageType::Filled;
    bar->SetFillAmount(0.25f);
    Draw({720, 1280});
    ASSERT_EQ(mesh.QuadCount(), 1u);
    // The bar is 600 wide around x = 540, so it starts at 240, and a quarter fill is 150 wide. On
    // screen that runs from 160 to 260.
    EXPECT_NEAR(Corner(0, 0).position.x, 240 * 2.0f / 3, 1e-3f);
    EXPECT_NEAR(Corner(0, 1).position.x, (240 + 150) * 2.0f / 3, 1e-3f);
    bar->SetFillAmount(1.7f);
    // SetFillAmount clamps to 1, so 1.7 is not stored.
    EXPECT_EQ(bar->fillAmount, 1.0f);

    Sprite* frame = MakeSprite("test/frame", 32, 32);
    bar->sprite = frame;
    bar->type = ImageType::Sliced;
    bar->border = {8, 8, 8, 8};
    bar->borderScale = 2.0f;  // 16 reference pixels per border
    Draw({720, 1280});
    ASSERT_EQ(mesh.QuadCount(), 9u);
    // Bottom-left corner piece: 16 x 16 reference pixels, the sprite's 8 x 8 corner.
    EXPECT_NEAR(Corner(0, 2).position.x - Corner(0, 0).position.x, 16 * 2.0f / 3, 1e-3f);
    EXPECT_NEAR(Corner(0, 2).position.y - Corner(0, 0).position.y, 16 * 2.0f / 3, 1e-3f);
    // Texture coordinates follow the sprite's own border, 8 of 32 pixels = 0.25, and ignore
    // borderScale, which only changes the size on screen.
    EXPECT_EQ(Corner(0, 2).uv, glm::vec2(0.25f, 0.25f));
    // Centre piece stretches: 600 - 32 wide.
    EXPECT_NEAR(Corner(4, 1).position.x - Corner(4, 0).position.x, 568 * 2.0f / 3, 1e-3f);

    // Squeezed below its borders, the slices shrink together instead of overlapping.
    bar->object().Get<RectNode>()->sizeDelta = {600, 20};
    Draw({720, 1280});
    // Two 16-pixel borders need 32 but the height is 20, so each shrinks to 10 and the middle row
    // has no height. Two rows of three remain, and quad 3 now starts the top row.
    ASSERT_EQ(mesh.QuadCount(), 6u);  // no middle row left
    EXPECT_NEAR(Corner(0, 2).position.y - Corner(0, 0).position.y, 10 * 2.0f / 3, 1e-3f);
    EXPECT_NEAR(Corner(3, 2).position.y - Corner(0, 0).position.y, 20 * 2.0f / 3, 1e-3f);
    bar->object().Get<RectNode>()->sizeDelta = {600, 60};

    bar->sprite = nullptr;
    bar->type = ImageType::Rounded;
    bar->cornerRadius = 500;  // more than half the height: the ends become semicircles
    Draw({720, 1280});
    ASSERT_EQ(mesh.QuadCount(), 1u);
    const UIVertex& v = Corner(0, 0);
    EXPECT_EQ(int(v.mode), int(UIDrawMode::Rounded));
    EXPECT_NEAR(v.shape.x, 200.0f, 1e-3f);  // half width in pixels
    EXPECT_NEAR(v.shape.y, 20.0f, 1e-3f);
    // The radius is limited to half the height: 30 reference pixels, or 20 on screen, instead of
    // 500.
    EXPECT_NEAR(v.shape.z, 20.0f, 1e-3f);
    // The quad reaches one pixel past the shape for the anti-aliased edge.
    EXPECT_NEAR(v.local.x, -201.0f, 1e-3f);
    // The full width of 400 screen pixels plus the one-pixel edge on both sides.
    EXPECT_NEAR(Corner(0, 1).position.x - v.position.x, 402.0f, 1e-3f);
}

TEST_F(Paint, PreserveAspectFitsTheSpriteCentredInItsRect) {
    Sprite* wide = MakeSprite("test/wide", 8, 4);
    Image* icon = Box("icon", nullptr, {500, 500}, {100, 100});
    icon->sprite = wide;
    struct Case {
        bool preserve;
        glm::vec2 size;
        // Lower left and upper right corners as painted. For the 400 x 100 rect the height of 100
        // sets a width of 200, centred on x = 500: 400 to 600.
        UIRect drawn;
    } cases[] = {
        {false, {100, 100}, {{450, 450}, {550, 550}}},
        {true, {100, 100}, {{450, 475}, {550, 525}}},  // 2:1 in a square: full width, half height
        {true, {400, 100}, {{400, 450}, {600, 550}}},  // in a wide rect: full height, twice as wide
    };
    for (const Case& c : cases) {
        // One icon is reused, so each Draw must pick up the changed flag and size.
        icon->preserveAspect = c.preserve;
        icon->object().Get<RectNode>()->sizeDelta = c.size;
        Draw();
        ASSERT_EQ(mesh.QuadCount(), 1u);
        EXPECT_TRUE(RectNear(UIRect{Corner(0, 0).position, Corner(0, 2).position}, c.drawn));
        EXPECT_EQ(Corner(0, 2).uv, glm::vec2(1.0f));  // the whole sprite, undistorted
    }
}

TEST_F(Paint, ShadowAndOutlineDrawBeneathTheirGraphic) {
    Image* panel = Box("panel", nullptr, {540, 960}, {200, 100});
    panel->type = ImageType::Rounded;
    panel->cornerRadius = 20;
    panel->color = Color{1, 1, 1, 1};
    auto* shadow = panel->object().Add<Shadow>();
    // Shadow is added before the outline yet must still cover the outlined shape, as the offsets
    // below check.
    shadow->effectDistance = {0, -10};
    shadow->softness = 8;
    auto* outline = panel->object().Add<TextOutline>();
    outline->effectDistance = 4;
    outline->effectColor = Color{0, 0, 1, 1};
    Draw();
    ASSERT_EQ(mesh.QuadCount(), 3u);
    // Shadow first (black, moved down, soft), then the outline (grown by 4), then the panel.
    EXPECT_EQ(Corner(0, 0).color, glm::vec4(0, 0, 0, 0.5f));
    // local.z carries the softness to the shader.
    EXPECT_EQ(Corner(0, 0).local.z, 8.0f);
    EXPECT_EQ(Corner(1, 0).color, glm::vec4(0, 0, 1, 1));
    // Half the width plus the stroke, 100 + 4. The corner radius grows by the same amount, 20 + 4
    // = 24, so the outline keeps an even thickness around the corners.
    EXPECT_NEAR(Corner(1, 0).shape.x, 104.0f, 1e-4f);
    EXPECT_NEAR(Corner(1, 0).shape.z, 24.0f, 1e-4f);
    EXPECT_EQ(Corner(2, 0).color, glm::vec4(1, 1, 1, 1));
    // The shadow is the outlined shape moved down, with room for its soft edge: offset, outline,
    // softness, less the one-pixel edge both quads have.
    EXPECT_NEAR(Corner(0, 0).position.y - Corner(2, 0).position.y, -10.0f - 4.0f - 8.0f, 1e-3f);

    // Text: an outlined glyph is the same glyph grown by the stroke on each side.
    scene.Destroy(&panel->object());
    // The panel has to be gone before the next Draw, or its three quads would upset the count of
    // one.
    scene.RunDeferred();
    auto* label = Node("label", nullptr, {540, 960}, {400, 100})->object().Add<Text>();
    label->text = "关";
    Draw();
    ASSERT_EQ(mesh.QuadCount(), 1u);
    float plain = Corner(0, 1).position.x - Corner(0, 0).position.x;
    auto* textOutline = label->object().Add<TextOutline>();
    textOutline->effectDistance = 3;
    Draw();
    ASSERT_EQ(mesh.QuadCount(), 2u);
    // With an outline, quad 0 is the stroked glyph beneath and quad 1 the plain one on top, so the
    // same index now measures a different shape.
    float stroked = Corner(0, 1).position.x - Corner(0, 0).position.x;
    // A stroke of 3 on both sides adds 6, give or take a pixel.
    EXPECT_NEAR(stroked, plain + 6.0f, 1.0f);
    // The glyph on top must keep exactly the width it had without an outline.
    EXPECT_EQ(Corner(1, 1).position.x - Corner(1, 0).position.x, plain);
}

TEST_F(Paint, TextLandsOnThePixelGridAndFollowsItsAlignment) {
    // The fractional centre puts the rect's edges off the pixel grid, so glyphs that were merely
    // placed relative to it would fail the rounding checks.
    auto* label = Node("label", nullptr, {540.3f, 960.7f}, {500, 200})->object().Add<Text>();
    label->text = "关卡 12";
    label->fontSize = 48;
    struct Case {
        TextAnchor anchor;
        float expectLeft, expectTop;  // where the text block sits in the rect (reference px)
    };
    // Rect: (290.3, 860.7)-(790.3, 1060.7).
    for (TextAnchor a : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
        label->alignment = a;
        for (glm::vec2 screen : {glm::vec2(1080, 1920), glm::vec2(720, 1280)}) {
            // The canvas and the painter must be given the same size, since the expected rect is
            // scaled from it.
            SetScreen(screen);
            Draw(screen);
            ASSERT_EQ(mesh.QuadCount(), 4u);  // the space draws nothing
            // Starts inverted, so the first vertex sets both ends of the bounding box.
            glm::vec2 low(1e9f), high(-1e9f);
            for (const UIVertex& v : mesh.Vertices()) {
                EXPECT_NEAR(v.position.x, std::round(v.position.x), 1e-3f);
                EXPECT_NEAR(v.position.y, std::round(v.position.y), 1e-3f);
                low = glm::min(low, v.position);
                high = glm::max(high, v.position);
            }
            float s = screen.x / 1080;
            UIRect rect{glm::vec2(290.3f, 860.7f) * s, glm::vec2(790.3f, 1060.7f) * s};
            EXPECT_TRUE(rect.Contains(low) && rect.Contains(high));
            // Reads the anchor as row x 3 + column with rows counted from the top: a value of 4 is
            // column 1, row 1.
            int col = int(a) % 3, row = int(a) / 3;
            float inkCentreX = (low.x + high.x) / 2, inkCentreY = (low.y + high.y) / 2;
            float third = rect.Width() / 3, thirdY = rect.Height() / 3;
            // The centre of the ink must fall in the matching third of the rect. The cast rounds
            // toward zero, so a centre just outside the left edge would also give 0; the Contains
            // check above covers that.
            EXPECT_EQ(int((inkCentreX - rect.min.x) / third), col) << int(a);
            // Measured down from the top edge because y grows upward while rows count downward.
            EXPECT_EQ(int((rect.max.y - inkCentreY) / thirdY), row) << int(a);
        }
    }
}

TEST_F(Paint, BestFitShrinksTextUntilItFits) {
    auto* label = Node("label", nullptr, {540, 960}, {300, 60})->object().Add<Text>();
    label->text = "件物品剩余件物品剩余";
    label->fontSize = 60;
    // Without wrapping the text stays on one line, so its width alone decides whether it fits.
    label->wrap = false;
    EXPECT_EQ(label->CurrentLayout().fontSize, 60.0f);
    label->bestFit = true;
    const TextLayout& l = label->CurrentLayout();
    EXPECT_LE(l.width, 300.0f);
    EXPECT_LT(l.fontSize, 60.0f);
    // Kept as a separate value, since the label is laid out again further down.
    float chosen = l.fontSize;
    // One size larger would not fit.
    EXPECT_GT(Layout(label->text, chosen + 1, 0.0f).width, 300.0f);
    label->minFontSize = 40;
    // Getting exactly 40 means the size that fits is no larger than that, so the minimum wins over
    // fitting the width.
    EXPECT_EQ(label->CurrentLayout().fontSize, 40.0f);  // never below the minimum
}

TEST_F(Paint, ToggleMarkIsDrawnOnlyWhenOn) {
    Image* back = Coloured("toggle", nullptr, 0.1f);
    Image* mark = Coloured("mark", &back->object(), 0.2f);
    auto* t = back->object().Add<Toggle>();
    t->graphic = mark;
    // Sets the state explicitly, so the first Draw does not depend on the toggle's default.
    t->SetIsOnWithoutNotify(false);
    Draw();
    EXPECT_EQ(Reds(), (std::vector<float>{0.1f}));
    t->SetIsOn(true);
    Draw();
    // The mark is a child of the background, so it is painted after it.
    EXPECT_EQ(Reds(), (std::vector<float>{0.1f, 0.2f}));
}
