// The authored in-game canvas (assets/templates/ui/ingame_canvas.json) against the code that
// drives it: every reference InGameUI, the key holders and the tutorial use is there and of the
// right kind, the labels the code writes exist, touches reach the controls and pass through the
// decorations, and the lobby, HUD and overlay elements do not cover one another on a 9:16 and a
// 9:19.5 phone.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <unistd.h>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEventSystem.h"
#include "game/core/GameComponents.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/core/SaveFile.h"
#include "game/core/StaticMethods.h"
#include "game/ui/InGameUI.h"
#include "game/ui/KeyHolder.h"
#include "game/ui/Tutorial.h"
#include "tools/uilayout/LayoutProbe.h"

using namespace eng;
using uilayout::Extent;
using uilayout::IsUnder;
using uilayout::Overlap;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const glm::vec2 kPhone916{1080, 1920};
const glm::vec2 kPhone9195{1080, 2340};

std::string describe(const UIRect& r) {
    return "(" + std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + ")-(" +
           std::to_string(int(r.max.x)) + "," + std::to_string(int(r.max.y)) + ")";
}

std::vector<std::string> textsUnder(const Object& o) {
    std::vector<Text*> texts;
    o.GetAllInChildren<Text>(texts, true);
    std::vector<std::string> out;
    for (Text* t : texts) out.push_back(t->text);
    return out;
}

bool hasText(const Object& o, const std::string& s) {
    for (const std::string& t : textsUnder(o))
        if (t == s) return true;
    return false;
}

struct CanvasFixture : ::testing::Test {
    static void SetUpTestSuite() {
        Assets::SetRoot(std::string(SH_SOURCE_DIR) + "/assets");
        RegisterSceneAssets();
        RegisterPhysicsComponents();
        RegisterUIComponents();
        RegisterGameComponents();
    }

    std::string dataDir;
    std::unique_ptr<Engine> engine;
    std::function<void()> pending;
    Object* canvasObject = nullptr;
    InGameUI* ui = nullptr;
    glm::vec2 screen = kPhone916;

    void SetUp() override {
        dataDir = (std::filesystem::temp_directory_path() / ("sh-layout-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dataDir);
        SetDataFolderOverride(dataDir);
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }

    // The canvas alone, as the template makes it (no game code has run).
    void instantiate(glm::vec2 size = kPhone916) {
        screen = size;
        Input::Reset();
        Input::SetScreenSize(size);
        engine = std::make_unique<Engine>();
        engine->systems.pumpEvents = [this] {
            if (pending) pending();
            pending = nullptr;
        };
        Scene& s = engine->GetScene();
        s.Create("EventSystem")->Add<UIEventSystem>();
        canvasObject = s.Instantiate(*Assets::Get<Template>("ui/ingame_canvas"));
        ui = s.FindFirst<InGameUI>();
    }

    // A level scene: the canvas with the game's start-up, which runs the lobby set-up.
    void level(int levelIndex, glm::vec2 size = kPhone916, int keys = 2) {
        SaveData d = FirstLaunchSaveData();
        d.level = levelIndex;
        d.chestKeyCount = keys;
        std::filesystem::create_directories(dataDir);
        ASSERT_TRUE(WriteSave(SaveFilePath(dataDir), d));
        instantiate(size);
        Object* game = engine->GetScene().Create("Game");
        game->Add<S>();
        game->Add<StaticMethods>();
        game->Add<GameLogic>();
        // Past the 1 s scene-start fade and the 1 s wait of the lobby set-up.
        run(1.2f);
    }

    void run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) engine->RunFrame(kFrame);
    }

    // Touches arrive after the frame's input reset, where the platform's would.
    void tap(glm::vec2 p) {
        pending = [p] { Input::PointerDown(0, p); };
        run(2 * kFrame);
        pending = [p] { Input::PointerUp(0, p); };
        run(3 * kFrame);
    }

    // A node by its path under the canvas; the faded pieces sit under Content.
    Object* find(const std::string& path) const {
        Object* o = canvasObject->Find("Content/" + path);
        return o ? o : canvasObject->Find(path);
    }

    std::vector<uilayout::Placed> placed() const {
        auto* canvas = canvasObject->Get<Canvas>();
        canvas->SetScreenSize(screen);
        return uilayout::PlaceCanvas(*canvas);
    }

    UIRect extentOf(const Object* o) const {
        UIRect r;
        EXPECT_TRUE(o && Extent(placed(), o, r)) << (o ? o->name : std::string("null")) << " draws nothing";
        return r;
    }

    glm::vec2 centreOf(const Object* o) const { return extentOf(o).Center(); }

    UIRect safeArea() const {
        auto* canvas = canvasObject->Get<Canvas>();
        canvas->SetScreenSize(screen);
        RectFrame f = canvas->SafeFrame();
        return UIRect{f.ToScreen(f.local.min), f.ToScreen(f.local.max)};
    }

    // No two of the elements paint over each other, and each lies within `area`.
    void expectApartAndInside(const std::vector<Object*>& elements, const UIRect& area, const std::string& what) {
        std::vector<UIRect> rects;
        for (Object* e : elements) {
            ASSERT_NE(e, nullptr) << what;
            rects.push_back(extentOf(e));
            const UIRect& r = rects.back();
            EXPECT_TRUE(r.min.x >= area.min.x && r.min.y >= area.min.y && r.max.x <= area.max.x &&
                        r.max.y <= area.max.y)
                << what << ": " << e->name << " " << describe(r) << " leaves " << describe(area);
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j]))
                    << what << ": " << elements[i]->name << " " << describe(rects[i]) << " overlaps "
                    << elements[j]->name << " " << describe(rects[j]);
    }
};

}  // namespace

TEST_F(CanvasFixture, EveryReferenceOfTheInGameUIIsFilled) {
    instantiate();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(&ui->object(), canvasObject) << "InGameUI sits on the canvas object";
    EXPECT_NE(canvasObject->Get<Canvas>(), nullptr);

    const std::pair<const char*, const void*> refs[] = {
        {"debugMenu", ui->debugMenu},
        {"currentLevelText", ui->currentLevelText},
        {"chestKeyHolder", ui->chestKeyHolder},
        {"progressBar", ui->progressBar},
        {"objectsLeftText", ui->objectsLeftText},
        {"levelIndex", ui->levelIndex},
        {"cameraSlider", ui->cameraSlider},
        {"tutorial", ui->tutorial},
        {"levelIndicator", ui->levelIndicator},
        {"lobbyKeys", ui->lobbyKeys},
        {"lobbyCoins", ui->lobbyCoins},
        {"bossIcon", ui->bossIcon},
        {"sceneDarkener", ui->sceneDarkener},
        {"canvasGroup", ui->canvasGroup},
        {"particleBlocker", ui->particleBlocker},
        {"settingsButton", ui->settingsButton},
        {"gdprButton", ui->gdprButton},
        {"settingsPopup", ui->settingsPopup},
        {"ratingsPopup", ui->ratingsPopup},
        {"hapticToggle", ui->hapticToggle},
        {"soundToggle", ui->soundToggle},
        {"settingsOpenButton", ui->settingsOpenButton},
        {"settingsCloseButton", ui->settingsCloseButton},
        {"ratingsCloseButton", ui->ratingsCloseButton},
        {"ratingsRateButton", ui->ratingsRateButton},
        {"debugMenuButton", ui->debugMenuButton},
    };
    for (auto& [name, p] : refs) EXPECT_NE(p, nullptr) << name;

    ASSERT_EQ(ui->levelIndicatorImages.size(), 5u);
    std::set<Image*> distinct(ui->levelIndicatorImages.begin(), ui->levelIndicatorImages.end());
    EXPECT_EQ(distinct.size(), 5u);
    for (Image* img : ui->levelIndicatorImages) {
        ASSERT_NE(img, nullptr);
        EXPECT_TRUE(IsUnder(&img->object(), ui->levelIndicator)) << img->object().name << " moves with the indicator";
    }
    ASSERT_GE(ui->levelIndicatorColors.size(), 4u);
    // Done, current, to come and boss must read apart.
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j) {
            const Color& a = ui->levelIndicatorColors[i];
            const Color& b = ui->levelIndicatorColors[j];
            EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 0.3f) << i << " vs " << j;
        }
    // The boss slot is the big one.
    glm::vec2 boss = ui->levelIndicatorImages[4]->object().Get<RectNode>()->sizeDelta;
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(boss.x, ui->levelIndicatorImages[size_t(i)]->object().Get<RectNode>()->sizeDelta.x * 1.3f);

    ASSERT_NE(canvasObject->Find("Content"), nullptr);
    EXPECT_EQ(ui->canvasGroup, canvasObject->Find("Content")->Get<CanvasGroup>())
        << "the group of everything the level end fades out";
    EXPECT_EQ(ui->popupOpenCloseTime, 2.0f);
    EXPECT_EQ(ui->buttonOpenCloseTime, 3.0f);
    EXPECT_FLOAT_EQ(ui->rotationSpeed, -0.036f);
    EXPECT_EQ(ui->StoreUrl(), "https://play.google.com/store/apps/details?id=com.quarrow.Tumblewick");
}

TEST_F(CanvasFixture, ControlsAreWiredToTheirPlaces) {
    instantiate();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(&ui->settingsOpenButton->object(), ui->settingsButton);
    EXPECT_TRUE(IsUnder(ui->gdprButton, ui->settingsPopup));
    EXPECT_NE(ui->gdprButton->Get<Button>(), nullptr);
    EXPECT_TRUE(IsUnder(&ui->soundToggle->object(), ui->settingsPopup));
    EXPECT_TRUE(IsUnder(&ui->hapticToggle->object(), ui->settingsPopup));
    EXPECT_NE(ui->soundToggle, ui->hapticToggle);
    EXPECT_TRUE(IsUnder(&ui->settingsCloseButton->object(), ui->settingsPopup));
    EXPECT_TRUE(IsUnder(&ui->ratingsCloseButton->object(), ui->ratingsPopup));
    EXPECT_TRUE(IsUnder(&ui->ratingsRateButton->object(), ui->ratingsPopup));
    // Switches start dead; the lobby set-up brings them to life a second later.
    EXPECT_FALSE(ui->soundToggle->interactable);
    EXPECT_FALSE(ui->hapticToggle->interactable);
    for (Toggle* t : {ui->soundToggle, ui->hapticToggle}) {
        ASSERT_NE(t->graphic, nullptr);
        EXPECT_NE(&t->graphic->object(), &t->object()) << "the mark is its own image, shown only while on";
    }

    // Camera value 0-1 from the centre; progress starts empty at the left.
    EXPECT_EQ(ui->cameraSlider->minValue, 0.0f);
    EXPECT_EQ(ui->cameraSlider->maxValue, 1.0f);
    EXPECT_EQ(ui->cameraSlider->Value(), 0.5f);
    EXPECT_NE(ui->cameraSlider->handleRect, nullptr);
    ASSERT_NE(ui->progressBar->handleRect, nullptr);
    EXPECT_EQ(ui->progressBar->Value(), 0.0f);
    EXPECT_EQ(ui->progressBar->Size(), 0.0f);
    EXPECT_FALSE(ui->progressBar->interactable);
    ui->UpdateProgressValue(0.4f);
    EXPECT_FLOAT_EQ(ui->progressBar->handleRect->anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(ui->progressBar->handleRect->anchorMax.x, 0.4f);
}

TEST_F(CanvasFixture, ShownAndHiddenPiecesStartRight) {
    instantiate();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->settingsPopup->ActiveSelf());
    EXPECT_FALSE(ui->ratingsPopup->ActiveSelf());
    EXPECT_FALSE(ui->debugMenu->ActiveSelf());
    EXPECT_FALSE(ui->tutorial->object().ActiveSelf());
    EXPECT_FALSE(ui->objectsLeftText->object().ActiveSelf());

    // The darkener covers the whole screen, notch included, above everything, and never
    // swallows a touch.
    RectNode* dark = ui->sceneDarkener->object().Get<RectNode>();
    ASSERT_NE(dark, nullptr);
    EXPECT_TRUE(dark->ignoreSafeArea);
    EXPECT_EQ(dark->anchorMin, glm::vec2(0.0f));
    EXPECT_EQ(dark->anchorMax, glm::vec2(1.0f));
    EXPECT_EQ(dark->sizeDelta, glm::vec2(0.0f));
    EXPECT_EQ(ui->sceneDarkener->object().Parent(), canvasObject);
    EXPECT_FALSE(ui->sceneDarkener->raycastTarget);
    // Outside the canvas group that the level end fades out and hides, so its darkening shows.
    EXPECT_FALSE(IsUnder(&ui->sceneDarkener->object(), &ui->canvasGroup->object()));
    const auto& children = canvasObject->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!(*it)->Get<RectNode>()) continue;
        EXPECT_EQ(*it, &ui->sceneDarkener->object()) << "the last drawn child of the canvas";
        break;
    }
    EXPECT_TRUE(ui->particleBlocker->IsTrigger());
}

TEST_F(CanvasFixture, KeyHoldersAndTutorialHaveTheirNodes) {
    instantiate();
    ASSERT_NE(ui, nullptr);
    for (KeyHolder* k : {static_cast<KeyHolder*>(ui->lobbyKeys), static_cast<KeyHolder*>(ui->chestKeyHolder)}) {
        ASSERT_NE(k->holder, nullptr);
        ASSERT_EQ(k->coloredKeys.size(), 3u);
        std::set<Object*> keys(k->coloredKeys.begin(), k->coloredKeys.end());
        EXPECT_EQ(keys.size(), 3u);
        for (Object* key : k->coloredKeys) {
            ASSERT_NE(key, nullptr);
            EXPECT_TRUE(IsUnder(key, k->holder)) << key->name << " shows and hides with its holder";
            EXPECT_NE(key, k->holder);
        }
    }
    // The pop-up's sequence runs on the ChestKeyHolder's object, so hiding the pop-up must not
    // hide that object.
    EXPECT_FALSE(IsUnder(&ui->chestKeyHolder->object(), ui->chestKeyHolder->holder));
    // ChestKeyHolder is the HUD's, KeyHolder the lobby's; they are different objects.
    EXPECT_NE(&ui->chestKeyHolder->object(), &ui->lobbyKeys->object());
    EXPECT_TRUE(IsUnder(&ui->lobbyKeys->object(), canvasObject->Find("Content/Lobby")));

    Tutorial* t = ui->tutorial;
    for (Object* o : {t->tapIcon, t->tapText, t->tapTarget, t->swipeIcon, t->swipeText}) {
        ASSERT_NE(o, nullptr);
        EXPECT_NE(o, &t->object());
        EXPECT_TRUE(IsUnder(o, &t->object()));
    }
    // The swipe animation writes the hand's local position relative to the overlay's origin.
    EXPECT_EQ(t->swipeIcon->Parent(), &t->object());
    EXPECT_TRUE(hasText(*t->tapText, "点击扔出武器"));
    EXPECT_TRUE(hasText(*t->swipeText, "滑动转动视角"));
}

TEST_F(CanvasFixture, LabelsTheCodeWritesAndTheAuthoredTextsExist) {
    instantiate();
    ASSERT_NE(ui, nullptr);
    Object* coinText = ui->lobbyCoins->Find("CoinText");
    ASSERT_NE(coinText, nullptr) << "the shop writes the lobby coin count into CoinText";
    EXPECT_NE(coinText->Get<Text>(), nullptr);
    EXPECT_TRUE(hasText(*ui->settingsPopup, "设置"));
    EXPECT_TRUE(hasText(*ui->settingsPopup, "声音"));
    EXPECT_TRUE(hasText(*ui->settingsPopup, "振动"));
    EXPECT_TRUE(hasText(*ui->gdprButton, "隐私设置"));
    EXPECT_TRUE(hasText(*ui->ratingsPopup, "喜欢这个游戏吗？"));
    EXPECT_TRUE(hasText(ui->ratingsRateButton->object(), "评分"));
    Object* shop = canvasObject->Find("Content/Lobby/ShopButtons");
    ASSERT_NE(shop, nullptr);
    std::vector<Button*> shopButtons;
    shop->GetAllInChildren<Button>(shopButtons, true);
    EXPECT_EQ(shopButtons.size(), 2u);

    // Whatever the level, the code's captions fit their rects without shrinking below legible.
    ui->currentLevelText->SetText("关卡1000");
    ui->levelIndex->SetText("关卡1000");
    ui->objectsLeftText->SetText("999件物品剩余");
    for (Text* t : {ui->currentLevelText, ui->levelIndex, ui->objectsLeftText}) {
        t->object().SetActive(true);
        const TextLayout& layout = t->CurrentLayout();
        EXPECT_LE(layout.width, t->object().Get<RectNode>()->LocalRect().Width() + 0.5f) << t->text;
        EXPECT_GE(layout.fontSize, 24.0f) << t->text;
    }
}

TEST_F(CanvasFixture, ButtonsTakeTouchesAndDecorationsLetThemThrough) {
    level(11);
    ASSERT_NE(ui, nullptr);
    Scene& s = engine->GetScene();
    // The shop buttons are authored hidden; the shop shows them from level 2 on. Check where they are.
    for (const char* b : {"Lobby/ShopButtons/CharacterShopButton", "Lobby/ShopButtons/WeaponShopButton"})
        find(b)->SetActive(true);
    std::vector<Object*> lobbyButtons = {ui->settingsButton, find("Lobby/ShopButtons/CharacterShopButton"),
                                         find("Lobby/ShopButtons/WeaponShopButton")};
    for (Object* b : lobbyButtons) {
        ASSERT_NE(b, nullptr);
        Selectable* at = UIEventSystem::SelectableAt(s, centreOf(b));
        EXPECT_EQ(at, b->Get<Selectable>()) << b->name << " is reachable at its centre";
    }
    // Over the HUD and the lobby's labels a tap still throws.
    for (Object* deco : {&ui->currentLevelText->object(), ui->levelIndicator, &ui->progressBar->object(),
                         &ui->cameraSlider->object(), ui->lobbyCoins, &ui->lobbyKeys->object()})
        EXPECT_FALSE(UIEventSystem::IsPointerOverUI(s, centreOf(deco))) << deco->name << " swallows touches";

    // The gear opens the settings; there the switches and buttons answer; the close disc shuts.
    tap(centreOf(ui->settingsButton));
    ASSERT_TRUE(ui->settingsPopup->ActiveSelf());
    run(0.3f);
    for (Object* c : {&ui->soundToggle->object(), &ui->hapticToggle->object(), ui->gdprButton,
                      &ui->settingsCloseButton->object()})
        EXPECT_EQ(UIEventSystem::SelectableAt(s, centreOf(c)), c->Get<Selectable>()) << c->name;
    // A touch beside the panel lands on the popup's backdrop, not on the room or the lobby.
    EXPECT_TRUE(UIEventSystem::IsPointerOverUI(s, {20.0f, 200.0f}));
    bool soundBefore = ui->soundToggle->IsOn();
    tap(centreOf(&ui->soundToggle->object()));
    EXPECT_NE(ui->soundToggle->IsOn(), soundBefore) << "the sound switch flips under a tap";
    tap(centreOf(&ui->settingsCloseButton->object()));
    EXPECT_FALSE(ui->settingsPopup->ActiveSelf());

    // The hidden corner switch toggles the developer menu.
    tap(centreOf(&ui->debugMenuButton->object()));
    EXPECT_TRUE(ui->debugMenu->ActiveSelf());
    tap(centreOf(&ui->debugMenuButton->object()));
    EXPECT_FALSE(ui->debugMenu->ActiveSelf());
}

TEST_F(CanvasFixture, LobbyElementsStayApartOnBothPhoneShapes) {
    for (glm::vec2 size : {kPhone916, kPhone9195}) {
        level(11, size);
        ASSERT_NE(ui, nullptr);
        std::string what = "lobby " + std::to_string(int(size.y));
        std::vector<Object*> elements = {ui->settingsButton, &ui->lobbyKeys->object(), ui->lobbyCoins,
                                         &ui->currentLevelText->object(), &ui->progressBar->object()};
        for (Image* img : ui->levelIndicatorImages) elements.push_back(&img->object());
        elements.push_back(&ui->cameraSlider->object());
        for (const char* b : {"Lobby/ShopButtons/CharacterShopButton", "Lobby/ShopButtons/WeaponShopButton"})
            find(b)->SetActive(true);
        elements.push_back(find("Lobby/ShopButtons/CharacterShopButton"));
        elements.push_back(find("Lobby/ShopButtons/WeaponShopButton"));
        expectApartAndInside(elements, safeArea(), what);
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }
}

TEST_F(CanvasFixture, PlayHudStaysApartAndTheSettingsButtonLeavesTheScreen) {
    for (glm::vec2 size : {kPhone916, kPhone9195}) {
        level(11, size);
        ASSERT_NE(ui, nullptr);
        std::string what = "hud " + std::to_string(int(size.y));
        tap({size.x * 0.5f, size.y * 0.45f});
        ASSERT_TRUE(ui->LobbyDeactivated()) << what;
        run(0.6f);
        ui->UpdateProgressValue(0.4f);
        ui->DisplayObjectsLeftCount(12);
        ui->DisplayChestKey(3);
        run(3.3f);
        ASSERT_TRUE(ui->chestKeyHolder->holder->ActiveSelf()) << what << ": the key pop-up is up";

        std::vector<Object*> elements = {&ui->currentLevelText->object(), &ui->progressBar->object(),
                                         &ui->objectsLeftText->object(), &ui->chestKeyHolder->object(),
                                         &ui->cameraSlider->object()};
        for (Image* img : ui->levelIndicatorImages) elements.push_back(&img->object());
        expectApartAndInside(elements, safeArea(), what);

        // Slid up 150 units, the settings button is gone from the screen, not left under the notch.
        UIRect gear = extentOf(ui->settingsButton);
        EXPECT_GE(gear.min.y, size.y) << what << ": settings button at " << describe(gear);
        // The indicator only nudged up: it stays in view.
        UIRect ind = extentOf(ui->levelIndicator);
        EXPECT_LE(ind.max.y, size.y) << what;
        // Touches over the HUD still throw.
        for (Object* deco : {&ui->objectsLeftText->object(), &ui->chestKeyHolder->object()})
            EXPECT_FALSE(UIEventSystem::IsPointerOverUI(engine->GetScene(), centreOf(deco))) << deco->name;
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }
}

TEST_F(CanvasFixture, TutorialFitsBetweenTheLobbyPieces) {
    for (glm::vec2 size : {kPhone916, kPhone9195}) {
        level(0, size);
        ASSERT_NE(ui, nullptr);
        std::string what = "tutorial " + std::to_string(int(size.y));
        ASSERT_TRUE(ui->tutorial->object().ActiveSelf()) << what;
        // The captions swell to 1.2; check them at their largest.
        ui->tutorial->tapText->SetLocalScale(glm::vec3(1.2f));
        ui->tutorial->swipeText->SetLocalScale(glm::vec3(1.2f));
        std::vector<Object*> elements = {ui->settingsButton, &ui->currentLevelText->object(),
                                         &ui->progressBar->object(), &ui->cameraSlider->object(),
                                         &ui->tutorial->object()};
        for (Image* img : ui->levelIndicatorImages) elements.push_back(&img->object());
        expectApartAndInside(elements, safeArea(), what);
        // The hints take turns on one panel, the swipe first: one hand and one caption at a time.
        // Whichever is up, its hand and caption let the first tap through to the throw.
        Tutorial* t = ui->tutorial;
        auto shown = [](Object* o) { return o->ActiveInHierarchy(); };
        const std::vector<Object*> swipeHint = {t->swipeIcon, t->swipeText};
        const std::vector<Object*> tapHint = {t->tapIcon, t->tapText};
        for (int phase = 0; phase < 3; ++phase) {
            const bool swipeUp = phase != 1;
            for (Object* o : swipeHint) EXPECT_EQ(shown(o), swipeUp) << what << " phase " << phase << ": " << o->name;
            for (Object* o : tapHint) EXPECT_EQ(shown(o), !swipeUp) << what << " phase " << phase << ": " << o->name;
            for (Object* o : swipeUp ? swipeHint : tapHint)
                EXPECT_FALSE(UIEventSystem::IsPointerOverUI(engine->GetScene(), centreOf(o))) << o->name;
            // A full sweep of the swiping hand, then two taps of the tapping one.
            run(swipeUp ? 2.3f : 2.8f);
        }
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }
}

TEST_F(CanvasFixture, PopupsFitTheSafeArea) {
    for (glm::vec2 size : {kPhone916, kPhone9195}) {
        level(5, size);  // the sixth level opens the rating popup by itself
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(ui->ratingsPopup->ActiveSelf());
        Object* panel = ui->ratingsPopup->Find("Panel");
        ASSERT_NE(panel, nullptr);
        expectApartAndInside({panel}, safeArea(), "ratings");
        Scene& s = engine->GetScene();
        for (Object* c : {&ui->ratingsRateButton->object(), &ui->ratingsCloseButton->object()})
            EXPECT_EQ(UIEventSystem::SelectableAt(s, centreOf(c)), c->Get<Selectable>()) << c->name;
        tap(centreOf(&ui->ratingsCloseButton->object()));
        EXPECT_FALSE(ui->ratingsPopup->ActiveSelf());
        ui->OpenSettings();
        run(kFrame);
        Object* settingsPanel = ui->settingsPopup->Find("Panel");
        ASSERT_NE(settingsPanel, nullptr);
        expectApartAndInside({settingsPanel}, safeArea(), "settings");
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }
}

namespace {
// Leaving a boss level fades the HUD out and hides it, then darkens the screen: the darkening
// must be seen, so the darkener is still shown when the HUD is gone and ends opaque.
TEST_F(CanvasFixture, TheDarkeningAfterTheHudFadesOutIsShown) {
    level(4);
    SequenceHandle fade = ui->Start([](InGameUI* u) -> Sequence {
        co_await u->FadeCanvas();
        co_await u->FadeForeground(FadeType::Darken, 2.0f);
    }(ui));
    run(0.6f);
    EXPECT_FALSE(ui->canvasGroup->object().ActiveInHierarchy()) << "the HUD faded out and is hidden";
    EXPECT_TRUE(ui->sceneDarkener->object().ActiveInHierarchy()) << "the darkener is still shown";
    EXPECT_TRUE(ui->sceneDarkener->Enabled());
    run(0.7f);
    EXPECT_FALSE(fade.Running());
    EXPECT_FLOAT_EQ(ui->sceneDarkener->color.a, 1.0f);
    EXPECT_TRUE(ui->sceneDarkener->object().ActiveInHierarchy());
}
}  // namespace

namespace {
// The chest room's best reward keeps its pieces (the tag, the hint, the character's stand and its
// name under it) inside its box, and the box, the key row (or the offer of more keys in its place),
// the prompt and the chests stay clear of each other.
TEST_F(CanvasFixture, ChestRoomBestRewardStaysInItsBoxAndNothingCoversTheChests) {
    for (glm::vec2 size : {kPhone916, kPhone9195}) {
        level(10, size, 3);
        ASSERT_NE(ui, nullptr);
        const std::string what = "chest room " + std::to_string(int(size.y));
        Object* popup = find("LevelEndScreens/ChestRoomPopup");
        ASSERT_NE(popup, nullptr);
        popup->SetActive(true);
        Object* best = popup->Find("Panel/BestReward");
        ASSERT_NE(best, nullptr);
        Object* caption = best->Find("BestKeyReward/Caption");
        ASSERT_NE(caption, nullptr);
        caption->Get<Text>()->SetText("美国队长");  // the longest name it shows
        std::vector<Object*> pieces = {best->Find("Tag"), best->Find("Hint"), caption,
                                       best->Find("BestKeyReward/Pedestal")};
        // The box's own panel, without what its children paint.
        UIRect box;
        bool found = false;
        for (const uilayout::Placed& p : placed())
            if (p.object == best) box = p.screen, found = true;
        ASSERT_TRUE(found) << what;
        expectApartAndInside(pieces, box, what + ", best reward");
        Object* grid = popup->Find("Panel/Grid");
        expectApartAndInside({best, popup->Find("Panel/Keys"), popup->Find("Panel/Prompt"), grid}, safeArea(), what);
        // The offer of more keys, grown in once the keys are spent, covers no chest.
        Object* more = popup->Find("Panel/KeysRewardX3");
        ASSERT_NE(more, nullptr);
        Object* no = popup->Find("Panel/KeysRewardNoThanks");
        ASSERT_NE(no, nullptr);
        for (Object* o : {more, no}) {
            o->SetActive(true);
            o->SetLocalScale(glm::vec3(1.0f));
        }
        expectApartAndInside({best, more, popup->Find("Panel/Prompt"), grid, no}, safeArea(), what + ", more keys");
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }
}
}  // namespace
