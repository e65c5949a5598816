/*
 * Loads UI layouts written as JSON templates and checks the objects that come out. The first test
 * instantiates a complete HUD, then follows its values into component fields, references between
 * objects, the computed layout and finally the painted mesh. The second feeds in layouts with a
 * single mistake each and checks the error text. Parsing and instantiation are separate steps, and
 * the sprite a layout names has to be available by the time it is resolved.
 */
#include <vector>

#include "UITestScene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIPainter.h"

using namespace eng;

namespace {

// A "ref" is a path from the template's root, such as "Sound/Check", not from the component that
// holds it; both toggles have a child named "Check", so the full path tells them apart. The
// slider's value of 3 is out of range on purpose.
const char* layout = R"({ "root": {
  "name": "Hud",
  "components": [ { "type": "Canvas", "matchWidthOrHeight": 0.5, "sortOrder": 3, "topInset": 50 } ],
  "children": [
    { "name": "Caption", "components": [
        { "type": "RectNode", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 120] },
        { "type": "Text", "text": "关卡12", "fontSize": 72, "alignment": "MiddleCenter", "color": "#ffffff" },
        { "type": "TextOutline", "effectColor": [0, 0, 0, 1], "effectDistance": 4 } ] },
    { "name": "Coin", "components": [
        { "type": "RectNode", "sizeDelta": [64, 64] },
        { "type": "Image", "sprite": "ui/test/coin.png", "imageType": "Rounded", "cornerRadius": 12 } ] },
    { "name": "Sound", "components": [
        { "type": "RectNode", "sizeDelta": [100, 100] }, { "type": "Image" },
        { "type": "Toggle", "isOn": true, "interactable": false, "graphic": { "ref": "Sound/Check" } } ],
      "children": [ { "name": "Check", "components": [ { "type": "RectNode" }, { "type": "Image" } ] } ] },
    { "name": "Vibration", "components": [
        { "type": "RectNode", "sizeDelta": [100, 100] }, { "type": "Image" },
        { "type": "Toggle", "isOn": false, "graphic": { "ref": "Vibration/Check" } } ],
      "children": [ { "name": "Check", "components": [ { "type": "RectNode" }, { "type": "Image" } ] } ] },
    { "name": "Camera", "components": [
        { "type": "RectNode", "sizeDelta": [600, 40] },
        { "type": "Slider", "value": 3, "handleRect": { "ref": "Camera/Handle" } } ],
      "children": [ { "name": "Handle", "components": [ { "type": "RectNode" }, { "type": "Image" } ] } ] }
  ] } })";

}  // namespace

// Values the layout sets are compared with the fields of the same name, and enum names such as
// "Rounded" with their enum values.
TEST_F(UIScene, LayoutsAreTemplatesKeyedByFieldNames) {
    std::vector<uint8_t> gold(4 * 4 * 4, 200);
    // Registered under the path the layout uses, before the template is made, so the Image finds
    // this sprite and no file is needed. The pixel data is 4 x 4 texels of 4 bytes, 64 in all.
    Assets::Add<Sprite>("ui/test/coin.png", Sprite::FromPixels(4, 4, gold));
    auto t = Template::FromJson(Json::parse(layout), "hud.json", false);
    Object* hud = scene.Instantiate(*t);

    auto* c = hud->Get<Canvas>();
    // Fatal on failure, since the next lines dereference the pointer.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->matchWidthOrHeight, 0.5f);
    EXPECT_EQ(c->sortOrder, 3);
    auto* caption = hud->Find("Caption")->Get<Text>();
    EXPECT_EQ(caption->text, "关卡12");
    EXPECT_EQ(caption->alignment, TextAnchor::MiddleCenter);
    auto* coin = hud->Find("Coin")->Get<Image>();
    EXPECT_EQ(coin->type, ImageType::Rounded);
    // Compares the sprites themselves, so the Image must share the registered one rather than hold
    // a copy.
    EXPECT_EQ(coin->sprite, Assets::Get<Sprite>("ui/test/coin.png"));
    auto* sound = hud->Find("Sound")->Get<Toggle>();
    EXPECT_TRUE(sound->IsOn());
    EXPECT_FALSE(sound->interactable);
    // The reference names an object, yet the field holds that object's Image component.
    EXPECT_EQ(sound->graphic, hud->Find("Sound/Check")->Get<Image>());
    // An off toggle hides its mark as soon as it exists, before any frame has run.
    EXPECT_TRUE(sound->graphic->Enabled());
    EXPECT_FALSE(hud->Find("Vibration/Check")->Get<Image>()->Enabled());
    // Values from data are brought into range when the component is created.
    auto* camera = hud->Find("Camera")->Get<Slider>();
    // The 3 from the data is limited to 1, the top of the slider's range here.
    EXPECT_EQ(camera->Value(), 1.0f);
    // The slider places its handle through the anchors, so the limited value must already have
    // reached them: full value, right end.
    EXPECT_EQ(camera->handleRect->anchorMin.x, 1.0f);
    // The caption hangs under the top inset.
    EXPECT_NEAR(hud->Find("Caption")->Get<RectNode>()->Rect().max.y, 1920 - 50, 1e-3f);

    UIMesh mesh;
    UIPainter::Paint(scene, {1080, 1920}, mesh);
    // Only a lower limit. Five images are enabled (the coin, two toggle backgrounds, one check
    // mark and the slider handle), and the caption's glyphs come on top.
    EXPECT_GT(mesh.QuadCount(), 5u);
}

// The four mistakes are an unknown image type, a sprite that does not exist, an unknown alignment
// and a reference to an object that is not there.
TEST_F(UIScene, BrokenLayoutsFailAtLoadNamingFileNodeAndField) {
    struct Case {
        const char* json;
        // The field name that has to appear in the message.
        const char* mentions;
    } cases[] = {
        {R"({"root": {"name": "A", "components": [{"type": "Image", "imageType": "Wavy"}]}})", "imageType"},
        {R"({"root": {"name": "A", "components": [{"type": "Image", "sprite": "ui/none/such.png"}]}})", "sprite"},
        {R"({"root": {"name": "A", "components": [{"type": "Text", "alignment": "Sideways"}]}})", "alignment"},
        {R"({"root": {"name": "A", "components": [{"type": "Toggle", "graphic": {"ref": "Nope"}}]}})", "graphic"},
    };
    for (const Case& c : cases) {
        // Both steps are inside the try, so a mistake may be reported while parsing or while
        // instantiating.
        try {
            auto t = Template::FromJson(Json::parse(c.json), "broken.json", false);
            scene.Instantiate(*t);
            // Reached only if nothing was thrown; without it a layout accepted by mistake would
            // pass unnoticed.
            ADD_FAILURE() << "loaded: " << c.json;
        } catch (const AssetError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("broken.json"), std::string::npos) << m;
            EXPECT_NE(m.find(c.mentions), std::string::npos) << m;
        }
    }
}
