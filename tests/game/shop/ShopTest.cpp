// The shop in the game's own scene: prices as purchases add up, coins short of a price, the last
// skin of a group, upgrades to the top tier, page snapping, the selection across a close, and
// presses that overlap a running purchase.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

#include "engine/assets/Asset.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RegisterEngine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Text.h"
#include "game/core/GameComponents.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/core/SaveFile.h"
#include "game/ui/InGameUI.h"
#include "engine/ui/Toggle.h"
#include "game/services/quarrow/ConsentWindow.h"
#include "game/shop/CharacterCard.h"
#include "game/shop/ShopLedger.h"
#include "game/shop/ShopPicks.h"
#include "game/shop/ShopSparkles.h"
#include "game/shop/SkinShop.h"
#include "game/shop/WeaponCard.h"
#include "game/shop/WeaponInfo.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using namespace eng;

namespace {
// Both time helpers of the fixture, run() and frames(), step the engine by this one fixed amount,
// so a duration in a test always maps to the same number of frames.
constexpr float kFrame = 1.0f / 60.0f;

// Where the running test collects trace events. SetUp points it at the fixture's `seen` and
// TearDown clears it, and events that arrive while it is null are dropped.
std::vector<Json>* events = nullptr;
void collect(void*, const Json& e) {
    if (events) events->push_back(e);
}

// Runs the real game scene against a save file in a temporary folder. A test calls start() to
// write the save and build the engine, acts through the shop's methods or through finger taps,
// then compares the live state, the trace events and the file on disk. A test may start several
// times; what must not carry over between those starts, such as `seen` and `adsShown`, it clears
// itself.
struct ShopFixture : ::testing::Test {
    // Called once before the first test of the suite. The asset root and the component types have
    // to be in place before start() loads a scene.
    static void SetUpTestSuite() {
        Assets::SetRoot(std::string(SH_SOURCE_DIR) + "/assets");
        RegisterEngine();
        RegisterGameComponents();
    }

    PhysicsWorld world;
    std::unique_ptr<Engine> engine;
    std::string dataDir;
    std::vector<Json> seen;
    // One finger event waiting for the next frame. There is room for a single one, so each of
    // down(), move() and up() runs a frame straight after setting it; setting it twice without a
    // frame between would lose the first.
    std::function<void()> pending;
    // `shop` and `logic` are borrowed from the loaded scene. They are set again by start() and
    // must not be used after engine.reset().
    SkinShop* shop = nullptr;
    GameLogic* logic = nullptr;
    int adsShown = 0;

    void SetUp() override {
        PhysicsWorld::SetCurrent(&world);
        if (Assets::Exists("data/layers.json")) world.LoadLayerMatrixAsset("data/layers.json");
        events = &seen;
        Trace::SetListener(collect, nullptr);
        // The process id in the name keeps test processes that run side by side out of each
        // other's saves. The folder is emptied first in case an earlier process with the same id
        // left one behind.
        dataDir = (std::filesystem::temp_directory_path() / ("sh-shop-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dataDir);
        SetDataFolderOverride(dataDir);
        // Each test begins from the same random state, so skins drawn at a purchase do not differ
        // from run to run.
        Random::Seed(7);
        // Nobody is asked the privacy question here: it is answered at once, no.
        ConsentWindow::automaticAnswer = false;
    }
    void TearDown() override {
        // The order matters: the advertisement source may hold a lambda that captures this
        // fixture, so it is dropped first. The engine goes next, while the physics world, the
        // trace listener and the save folder it may still use are there, and those follow.
        ShopLedger::SetRewardedAdSource({});
        engine.reset();
        ConsentWindow::automaticAnswer.reset();
        Trace::SetListener(nullptr, nullptr);
        events = nullptr;
        PhysicsWorld::SetCurrent(nullptr);
        std::filesystem::remove_all(dataDir);
    }

    // Level 11 of a save with these coins (and whatever `edit` changes), past its first frames.
    void start(int coins, const std::function<void(SaveData&)>& edit = {}) {
        // The level in the save counts from zero, so 10 means level 11. `edit` is called after the
        // defaults are set and can therefore override the level and the coins too, as the
        // first-level test does.
        SaveData d = FirstLaunchSaveData();
        d.level = 10;
        d.coins = coins;
        d.skinRewardWeapon = WeaponKey::MiniNuke;
        if (edit) edit(d);
        std::filesystem::create_directories(dataDir);
        // The save has to be on disk before the scene loads, since the coins, level and owned
        // skins of the running game come from it.
        ASSERT_TRUE(WriteSave(SaveFilePath(dataDir), d));
        Input::Reset();
        Input::SetScreenSize({1080, 1920});
        // The assignment builds the new engine before it frees the one held until then. Tests that
        // start in a loop call engine.reset() at the end of each round, so that two engines are
        // not alive together.
        engine = std::make_unique<Engine>();
        // Delivers the waiting finger event from inside the frame and clears it afterwards, so it
        // is fed once and later frames see no new event.
        engine->systems.pumpEvents = [this] {
            if (pending) pending();
            pending = nullptr;
        };
        engine->LoadScene("game");
        run(0.1f);
        shop = S::SkinShop();
        logic = S::GameLogic();
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(logic, nullptr);
    }

    void run(float seconds) {
        // The small tolerance absorbs the rounding of the repeated float additions. For run(0.1f)
        // the sum reaches about 0.1 after six steps and the loop ends there; without the margin a
        // sum a hair below 0.1 would add a seventh frame.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) engine->RunFrame(kFrame);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
    }

    // A finger on the screen, as the platform feeds it after the frame's input reset.
    void down(glm::vec2 p) {
        pending = [p] { Input::PointerDown(0, p); };
        frames(1);
    }
    void move(glm::vec2 p) {
        pending = [p] { Input::PointerMove(0, p); };
        frames(1);
    }
    void up(glm::vec2 p) {
        pending = [p] { Input::PointerUp(0, p); };
        frames(1);
    }
    // Takes five frames in all: press, one frame held, release, and two more for whatever the
    // click set off. Tests of overlapping purchases depend on that being shorter than the purchase
    // itself.
    void tap(glm::vec2 p) {
        down(p);
        frames(1);
        up(p);
        frames(2);
    }
    // The centre of the rectangle is used directly as a finger position on the 1080 by 1920 screen
    // set in start().
    static glm::vec2 centreOf(Object* o) { return o->Get<RectNode>()->Rect().Center(); }
    // Goes through the touch path, so it reaches what a player could reach. It insists that the
    // control is shown but not that it is interactable, because tapping a dead control is a valid
    // thing to test.
    void tapObject(Object* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->ActiveInHierarchy()) << o->name << " is not shown";
        tap(centreOf(o));
    }

    // Opens the shop by a direct call, without the lobby button. The 0.4 s lets the opening
    // finish; by then the background has reached its full alpha.
    void openWeapons() {
        shop->OpenWeaponShop();
        run(0.4f);
        ASSERT_TRUE(shop->WeaponShopOpen());
    }
    void openCharacters() {
        shop->OpenCharacterShop();
        run(0.4f);
        ASSERT_TRUE(shop->CharacterShopOpen());
    }
    // Runs until no purchase of either shop is under way (a purchase scroll lasts about 0.2 s).
    void settle() {
        // The limit of 600 frames, ten seconds of game time, keeps a purchase that never ends from
        // hanging the test; the checks that follow then fail instead. When nothing is under way,
        // as after a refused purchase, just the two closing frames run.
        for (int i = 0; i < 600 && (shop->WeaponBusy() || shop->CharacterBusy() || shop->PageChanging()); ++i) frames(1);
        frames(2);
    }

    // Gives null when no card has the key, for instance on the first level, where the grid is
    // empty.
    WeaponCard* weaponCard(WeaponKey k) const {
        for (WeaponCard* c : shop->WeaponCards())
            if (c->Key() == k) return c;
        return nullptr;
    }
    CharacterCard* characterCard(CharacterKey k) const {
        for (CharacterCard* c : shop->CharacterCards())
            if (c->Info() && c->Info()->key == k) return c;
        return nullptr;
    }
    // Copies the matching events in the order they were traced, so a test may index them: [0] is
    // the first purchase since `seen` was last cleared, back() the latest.
    std::vector<Json> named(const std::string& ev) const {
        std::vector<Json> out;
        for (const Json& e : seen)
            if (e.value("ev", "") == ev) out.push_back(e);
        return out;
    }
    // Reads the file again rather than the game's memory, which is what shows that a change was
    // really saved. If the read fails, the error is recorded and an empty save is returned, so the
    // caller can go on without touching a missing value.
    SaveData fileSave() const {
        SaveLoadResult r = ReadSaveFile(SaveFilePath(dataDir));
        EXPECT_TRUE(r.data.has_value()) << r.error;
        return r.data.value_or(SaveData{});
    }
    // Returns -1 for a weapon that is not owned, which keeps it apart from tier 0, an owned weapon
    // without upgrades.
    static int tierIn(const SaveData& d, WeaponKey k) {
        for (const OwnedWeapon& w : d.ownedWeapons)
            if (w.key == k) return w.tier;
        return -1;
    }
    std::string statusWeapon() const { return shop->purchaseStatusWeapon->text; }
    std::string statusCharacter() const { return shop->purchaseStatusCharacter->text; }
    static std::string label(Object* button) { return button->GetInChildren<Text>(true)->text; }

    // A rewarded advertisement that plays for `frames` frames and then pays (or not).
    void advertisements(int length, bool pays) {
        // The first callable plays the advertisement and the second tells whether it paid. The
        // coroutine reads `this` and `length` through its lambda each time it resumes, so the
        // source must stay set until the advertisement has ended; settle() before replacing it.
        // `adsShown` is raised at the start and so counts advertisements begun, paid or not.
        ShopLedger::SetRewardedAdSource({[this, length]() -> Sequence {
                                             ++adsShown;
                                             for (int i = 0; i < length; ++i) co_await NextFrame();
                                         },
                                         [pays] { return pays; }});
    }
};

// ----- prices and coins -----

TEST_F(ShopFixture, PricesRiseAsPurchasesAccumulate) {
    // Two price rules are checked together. The character price rises by 1000 with each character,
    // even one got for an advertisement. The weapon price rises by 75 only when coins are paid,
    // and purchases and upgrades share it, so 400 becomes 475 after a bought weapon and 550 after
    // a bought upgrade.
    start(20000);
    advertisements(5, true);
    struct Step {
        const char* what;
        std::function<void(ShopFixture&)> act;
        int paid;            // coins this step costs
        int characterPrice;  // prices after it
        int weaponPrice;
    };
    auto buyCharacter = [](bool ad) {
        // Moves on to the second card once the first is bought, because setting up an owned card
        // offers no purchase. The lambda takes the fixture as an argument so that the table can be
        // built before the steps run.
        return [ad](ShopFixture& f) {
            f.shop->SetupCharacterPurchase(f.characterCard(CharacterKey::Deadpool)->Bought()
                                               ? f.characterCard(CharacterKey::Robber)
                                               : f.characterCard(CharacterKey::Deadpool));
            f.shop->PurchaseCharacter(ad);
        };
    };
    auto buyWeapon = [](bool ad) {
        return [ad](ShopFixture& f) {
            f.shop->SetupWeaponPurchase(f.weaponCard(WeaponKey::Grenade)->IsBought() ? f.weaponCard(WeaponKey::Spade)
                                                                                      : f.weaponCard(WeaponKey::Grenade));
            f.shop->PurchaseWeapon(ad);
        };
    };
    auto upgradeAnvil = [](bool ad) {
        // The anvil is owned at tier 0 from the first save. The table's two upgrades take it
        // exactly to tier 2, the top one, which the last check of the test expects; a third would
        // be refused.
        return [ad](ShopFixture& f) {
            f.shop->SetupWeaponPurchase(f.weaponCard(WeaponKey::Anvil));
            f.shop->UpgradeWeapon(ad);
        };
    };
    const Step steps[] = {
        {"character for coins", buyCharacter(false), 3000, 4000, 400},
        {"character for an advertisement", buyCharacter(true), 0, 5000, 400},
        {"character for coins again", buyCharacter(false), 5000, 6000, 400},
        {"weapon for coins", buyWeapon(false), 400, 6000, 475},
        {"weapon for an advertisement", buyWeapon(true), 0, 6000, 475},
        {"upgrade for coins", upgradeAnvil(false), 475, 6000, 550},
        {"upgrade for an advertisement", upgradeAnvil(true), 0, 6000, 550},
    };
    // Only the weapon shop is on the screen. The character steps work all the same because they
    // call the shop directly instead of tapping its controls.
    openWeapons();
    int coins = 20000;
    for (const Step& s : steps) {
        s.act(*this);
        settle();
        // Running balance: 20000 less 3000, 5000, 400 and 475 leaves 11125, with the three
        // advertisement steps costing nothing. A step charged wrongly also shows up in the steps
        // after it.
        coins -= s.paid;
        EXPECT_EQ(logic->Coins(), coins) << s.what;
        EXPECT_EQ(fileSave().coins, coins) << s.what << ": every payment is saved at once";
        EXPECT_EQ(logic->CharacterPrice(), s.characterPrice) << s.what;
        EXPECT_EQ(logic->WeaponPrice(), s.weaponPrice) << s.what;
        EXPECT_EQ(shop->coinText->text, std::to_string(coins)) << s.what;
        EXPECT_EQ(shop->lobbyCoinText->text, std::to_string(coins)) << s.what;
    }
    // Three characters and two weapons are traced as purchases, the two anvil steps as upgrades.
    EXPECT_EQ(named("purchase").size(), 5u);
    EXPECT_EQ(named("upgrade").size(), 2u);
    EXPECT_EQ(tierIn(fileSave(), WeaponKey::Anvil), 2);
}

TEST_F(ShopFixture, CoinsShortOfThePriceBuyNothing) {
    struct Case {
        const char* what;
        int coins;
        bool bought;
    };
    // The two sides of the boundary: a balance equal to the price must buy, one coin less must
    // not.
    const Case cases[] = {{"one coin short", 399, false}, {"exactly the price", 400, true}};
    for (const Case& c : cases) {
        // Kind 0 buys a weapon, 1 upgrades one and 2 buys a character, each in a freshly loaded
        // game.
        for (int kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE(std::string(c.what) + (kind == 0 ? ", weapon" : kind == 1 ? ", upgrade" : ", character"));
            // A character costs 3000 and a weapon 400, so adding the difference of 2600 lets one
            // table serve both: 399 becomes 2999 and 400 becomes 3000.
            start(kind == 2 ? c.coins + 2600 : c.coins);
            // Events of the earlier rounds are still in the list and would otherwise count as
            // purchases of this one.
            seen.clear();
            if (kind == 2) {
                openCharacters();
                shop->SetupCharacterPurchase(characterCard(CharacterKey::Robber));
                Object* coinsButton = shop->purchaseCharacterCoins;
                EXPECT_TRUE(coinsButton->ActiveSelf()) << "the coin button shows whatever the balance";
                EXPECT_EQ(label(coinsButton), "3000");
                tapObject(coinsButton);
            } else {
                openWeapons();
                // The hammer is not owned yet and so offers a purchase; the boot is already owned
                // and offers an upgrade. Both cost the same weapon price.
                shop->SetupWeaponPurchase(weaponCard(kind == 0 ? WeaponKey::Hammer : WeaponKey::Boot));
                Object* coinsButton = kind == 0 ? shop->purchaseWeaponCoins : shop->upgradeWeaponCoins;
                EXPECT_TRUE(coinsButton->ActiveSelf()) << "the coin button shows whatever the balance";
                EXPECT_EQ(label(coinsButton), "400");
                tapObject(coinsButton);
            }
            settle();
            const bool any = !named("purchase").empty() || !named("upgrade").empty();
            EXPECT_EQ(any, c.bought);
            const int left = logic->Coins();
            // A successful purchase leaves exactly zero for all three kinds, a refused one leaves
            // the starting balance untouched.
            EXPECT_EQ(left, c.bought ? (kind == 2 ? c.coins + 2600 - 3000 : 0) : (kind == 2 ? c.coins + 2600 : c.coins));
            if (!c.bought) {
                // The attempt's controls are back.
                EXPECT_TRUE((kind == 2 ? shop->purchaseCharacterCoins
                                       : kind == 0 ? shop->purchaseWeaponCoins : shop->upgradeWeaponCoins)
                                ->ActiveSelf());
            }
            engine.reset();
        }
    }
}

// ----- groups and tiers -----

TEST_F(ShopFixture, TheLastUnownedSkinOfAGroupAndThenNone) {
    // Everything in both first groups is owned except one skin, so the draw has a single candidate
    // and its result is known whatever the random state.
    start(5000, [](SaveData& d) {
        for (WeaponKey k : WeaponGroups::Group1)
            if (k != WeaponKey::Pumpkin) d.ownedWeapons.push_back({k, 0});
        for (CharacterKey k : CharacterGroups::Group1)
            if (k != CharacterKey::Pimp) d.ownedCharacters.push_back(k);
    });
    openWeapons();
    shop->SetupWeaponPurchase(weaponCard(WeaponKey::Pumpkin));
    shop->PurchaseWeapon(false);
    settle();
    ASSERT_EQ(named("purchase").size(), 1u);
    EXPECT_EQ(named("purchase")[0]["key"], "Pumpkin");
    EXPECT_EQ(shop->SelectedWeaponCard(), weaponCard(WeaponKey::Pumpkin));
    EXPECT_TRUE(weaponCard(WeaponKey::Pumpkin)->IsBought());
    EXPECT_NE(shop->WeaponPreview(), nullptr) << "the new skin is in the large preview";
    // 5000 less 400. The price is still the starting one although the save owns nearly the whole
    // group: it follows the purchases made, not the number of skins owned. The character below
    // likewise costs 3000 and leaves 1600.
    EXPECT_EQ(logic->Coins(), 4600);

    // The group is now all owned: a purchase from it draws nothing and charges nothing.
    shop->PurchaseWeapon(false);
    settle();
    EXPECT_EQ(named("purchase").size(), 1u);
    EXPECT_EQ(logic->Coins(), 4600);
    EXPECT_EQ(statusWeapon(), SkinShop::StatusUpgrade) << "the selected card's controls are shown again";
    EXPECT_TRUE(shop->upgradeWeaponCoins->ActiveSelf());

    shop->CloseShop();
    run(0.4f);
    openCharacters();
    shop->SetupCharacterPurchase(characterCard(CharacterKey::Pimp));
    // While one skin of the group is missing the status offers a random draw; once the group is
    // complete it turns to "owned" and the coin button goes away.
    EXPECT_EQ(statusCharacter(), SkinShop::StatusRandom);
    shop->PurchaseCharacter(false);
    settle();
    ASSERT_EQ(named("purchase").size(), 2u);
    EXPECT_EQ(named("purchase")[1]["key"], "Pimp");
    EXPECT_EQ(statusCharacter(), SkinShop::StatusOwned);
    EXPECT_FALSE(shop->purchaseCharacterCoins->ActiveSelf());
    EXPECT_EQ(logic->Coins(), 1600);
    // Another card of the full group shows "owned", and a purchase from it takes nothing.
    shop->SetupCharacterPurchase(characterCard(CharacterKey::Robber));
    EXPECT_EQ(statusCharacter(), SkinShop::StatusOwned);
    shop->PurchaseCharacter(false);
    settle();
    EXPECT_EQ(named("purchase").size(), 2u);
    EXPECT_EQ(logic->Coins(), 1600);
}

TEST_F(ShopFixture, UpgradesGoFromTierZeroToTwoAndNoFurther) {
    start(2000);
    openWeapons();
    WeaponCard* anvil = weaponCard(WeaponKey::Anvil);
    shop->SetupWeaponPurchase(anvil);
    struct Step {
        int paid, tierAfter;
        const char* status;
        bool buttons;
    };
    // From 2000 coins the first upgrade takes 400 and the second 475, leaving 1125. The third call
    // finds the anvil at the top tier and must change neither the tier, the coins nor the status.
    const Step steps[] = {{400, 1, SkinShop::StatusUpgrade, true},
                          {475, 2, SkinShop::StatusOwned, false},
                          {0, 2, SkinShop::StatusOwned, false}};
    int coins = 2000;
    for (const Step& s : steps) {
        Object* previewBefore = shop->WeaponPreview();
        shop->UpgradeWeapon(false);
        settle();
        coins -= s.paid;
        EXPECT_EQ(anvil->Tier(), s.tierAfter);
        EXPECT_EQ(tierIn(fileSave(), WeaponKey::Anvil), s.tierAfter);
        EXPECT_EQ(logic->Coins(), coins);
        EXPECT_EQ(statusWeapon(), s.status);
        EXPECT_EQ(shop->upgradeWeaponCoins->ActiveSelf(), s.buttons);
        EXPECT_EQ(shop->upgradeWeaponAD->ActiveSelf(), s.buttons);
        // A refused upgrade has no reason to rebuild the preview, so a new object is demanded only
        // where something was paid.
        if (s.paid > 0) {
            EXPECT_NE(shop->WeaponPreview(), previewBefore) << "the preview is rebuilt at the new tier";
        }
    }
    EXPECT_EQ(logic->WeaponPrice(), 550);
    EXPECT_EQ(shop->SelectedWeaponCard(), anvil);
    EXPECT_EQ(anvil->Prefab(), WeaponInfo::RetrieveInfo(WeaponKey::Anvil)->shopPrefabsByTier[2]);
}

// ----- paging and selection -----

TEST(ShopPages, NearestPageRoundsHalvesToEven) {
    // An exact half goes to the even neighbour: 0.5 gives 0 and 1.5 gives 2, but 2.5 gives 2 again
    // and 3.5 gives 4. Ordinary rounding away from zero would give 1 for 0.5 and 3 for 2.5.
    const std::pair<float, int> cases[] = {{0.0f, 0}, {0.49f, 0}, {0.5f, 0}, {0.51f, 1}, {1.5f, 2},
                                           {2.5f, 2}, {3.5f, 4}, {2.25f, 2}, {4.25f, 4}};
    for (auto [v, page] : cases) {
        EXPECT_EQ(ShopPicks::NearestPage(v), page) << v;
    }
    // The purchase scroll from a card's column: the third page for everything from its last column on.
    const std::pair<float, int> columns[] = {{-85, 0}, {85, 0}, {170, 1}, {340, 1}, {425, 2}, {595, 2}, {1105, 2}};
    // The target page changes between 85 and 170 and again between 340 and 425. After that it
    // stays at 2, even for a column as far out as 1105.
    for (auto [x, page] : columns) {
        EXPECT_EQ(ShopPicks::ResetSwipePage(x), page) << x;
    }
}

TEST_F(ShopFixture, DragsSnapToThePageNearestTheirRelease) {
    start(0);
    openWeapons();
    struct Case {
        float pages;  // finger travel to the left, in pages (500 reference pixels each)
        float from;
        float snapped;
    };
    // Start plus travel is rounded and then kept within pages 0 to 4. From 2, a drag of -0.5 ends
    // at 1.5 and snaps back to 2; from 4, 1.2 more would be 5.2 and stays at 4; from 1, -2 would
    // be -1 and stops at 0.
    const Case cases[] = {{1.5f, 0, 2}, {0.5f, 0, 0}, {0.6f, 0, 1}, {-0.5f, 2, 2}, {1.2f, 4, 4}, {-2.0f, 1, 0}};
    for (const Case& c : cases) {
        // All drags share one scene, so the slider is put on the starting page by hand and given
        // two frames to take effect before the finger goes down.
        shop->contentSlider->SetValue(c.from);
        frames(2);
        const float travel = c.pages * 500.0f;
        glm::vec2 p{800.0f, 600.0f};
        down(p);
        move({p.x - travel, p.y});
        up({p.x - travel, p.y});
        settle();
        EXPECT_NEAR(shop->SliderValue(), c.snapped, 1e-4f) << "drag of " << c.pages << " pages from " << c.from;
        // Each page shifts the contents by 255 to the left, so page 2 stands at -510.
        EXPECT_NEAR(shop->weaponContents->LocalPosition().x, -255.0f * c.snapped, 1e-3f);
    }
}

TEST_F(ShopFixture, TheSelectionSurvivesACloseAndPagesStartOver) {
    start(0);
    openWeapons();
    // Page 2 by the forward button, then a card there chosen by a tap.
    tapObject(shop->pageForwardButtons[1]->object().Get<RectNode>() ? &shop->pageForwardButtons[1]->object() : nullptr);
    settle();
    EXPECT_NEAR(shop->SliderValue(), 1.0f, 1e-4f);
    // Index 10 lies on the second page, so the tap can reach this card only after the page change
    // above.
    WeaponCard* target = shop->WeaponCards()[10];
    tapObject(&target->object());
    settle();
    ASSERT_EQ(shop->SelectedWeaponCard(), target);
    EXPECT_EQ(named("select").back()["card"], EnumName(target->Key()));
    shop->CloseShop();
    run(0.4f);
    EXPECT_FALSE(shop->IsOpen());
    // The slider returns to the first page at the close, before another shop is opened.
    EXPECT_NEAR(shop->SliderValue(), 0.0f, 1e-4f);
    openCharacters();
    EXPECT_NEAR(shop->characterContents->LocalPosition().x, 0.0f, 1e-3f) << "another shop opens on its first page";
    shop->CloseShop();
    run(0.4f);
    openWeapons();
    // The choice has outlasted two closes and a visit to the character shop. The outline is a
    // child of the chosen card, so its parent tells which card is marked.
    EXPECT_EQ(shop->SelectedWeaponCard(), target);
    EXPECT_EQ(shop->weaponOutline->Parent(), &target->object());
    EXPECT_NEAR(shop->weaponContents->LocalPosition().x, 0.0f, 1e-3f);
}

// ----- overlapping presses -----

TEST_F(ShopFixture, OverlappingPressesMakeOneGrantAndOneCharge) {
    // Each case presses three times: a tap that starts the purchase, a tap while it runs, and a
    // direct call. Exactly one grant and at most one charge may come of it.
    struct Case {
        const char* what;
        int coins;
        bool lastOfGroup;
        bool ad;
    };
    // 1000 coins would pay for two weapons, 400 and then 475, so a second grant would not be
    // stopped by an empty purse and would be noticed. With the last skin of a group, the second
    // press has nothing left to draw.
    const Case cases[] = {{"double tap with coins for two", 1000, false, false},
                          {"double tap on the group's last skin", 1000, true, false},
                          {"a second press during the advertisement", 1000, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.coins, [&](SaveData& d) {
            if (c.lastOfGroup)
                for (WeaponKey k : WeaponGroups::Group1)
                    if (k != WeaponKey::Pumpkin) d.ownedWeapons.push_back({k, 0});
        });
        seen.clear();
        adsShown = 0;
        // Forty frames are far longer than the five of a tap, so the second press surely lands
        // while the advertisement plays. Cases paid in coins leave the source unused.
        advertisements(40, true);
        openWeapons();
        shop->SetupWeaponPurchase(weaponCard(c.lastOfGroup ? WeaponKey::Pumpkin : WeaponKey::Hammer));
        Object* button = c.ad ? shop->purchaseWeaponAD : shop->purchaseWeaponCoins;
        tapObject(button);
        // The second tap lands while the scroll (and the advertisement) still run: the control is dead.
        EXPECT_TRUE(shop->WeaponBusy());
        // Taps the position directly, since tapObject() would first insist that the button is
        // still shown.
        tap(centreOf(button));
        // Fetched while the purchase runs and looked at again after settle(), to see the same
        // button go dead and come back.
        auto* b = button->Get<Button>();
        EXPECT_FALSE(b->interactable) << "purchase controls are dead while a purchase runs";
        // A press that still gets through (code, a second binding) is refused as well.
        shop->PurchaseWeapon(c.ad);
        settle();
        EXPECT_EQ(named("purchase").size(), 1u);
        EXPECT_EQ(logic->Coins(), c.ad ? c.coins : c.coins - 400);
        EXPECT_EQ(fileSave().coins, logic->Coins());
        EXPECT_EQ(adsShown, c.ad ? 1 : 0);
        EXPECT_FALSE(shop->WeaponBusy());
        EXPECT_TRUE(b->interactable);
        engine.reset();
    }
}

TEST_F(ShopFixture, AnAdvertisementThatDoesNotPayGrantsNothing) {
    start(0);
    // The advertisement plays to its end but reports no payment. The character price must stay at
    // 3000 as well, since a paid advertisement would have raised it.
    advertisements(10, false);
    openCharacters();
    shop->SetupCharacterPurchase(characterCard(CharacterKey::Thor));
    shop->PurchaseCharacter(true);
    settle();
    EXPECT_TRUE(named("purchase").empty());
    EXPECT_EQ(logic->CharacterPrice(), 3000);
    EXPECT_TRUE(shop->purchaseCharacterAD->ActiveSelf()) << "the character buttons never went away";
    // And without any advertisement layer the request simply pays nothing.
    ShopLedger::SetRewardedAdSource({});
    // With both callables empty the request must still finish and leave the shop usable, not wait
    // for an answer.
    shop->PurchaseCharacter(true);
    settle();
    EXPECT_TRUE(named("purchase").empty());
}

// ----- building -----

TEST_F(ShopFixture, TheGridsFollowTheCatalogue) {
    start(0);
    // Every non-prize weapon first, then the prizes, each in catalogue order.
    std::vector<WeaponKey> expected;
    // Two passes over the catalogue give the expected order, each keeping the catalogue's own
    // order within its half.
    for (const WeaponInfo& w : *S::Weapons())
        if (!w.prize) expected.push_back(w.key);
    for (const WeaponInfo& w : *S::Weapons())
        if (w.prize) expected.push_back(w.key);
    ASSERT_EQ(shop->WeaponCards().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shop->WeaponCards()[i]->Key(), expected[i]) << i;
        // Cards are named after their place in the grid, which is what lets the character slot be
        // looked up by name below.
        EXPECT_EQ(shop->WeaponCards()[i]->object().name, std::to_string(i));
    }
    // A not-implemented character keeps its slot and cannot be pressed; it is not listed.
    Object* slot5 = shop->characterContents->Find("5");
    ASSERT_NE(slot5, nullptr);
    EXPECT_FALSE(slot5->Get<CharacterCard>()->button->interactable);
    for (CharacterCard* c : shop->CharacterCards()) {
        EXPECT_FALSE(c->Info()->notImplemented);
    }
    // Owned skins start owned.
    EXPECT_TRUE(characterCard(CharacterKey::Normal)->Bought());
    EXPECT_TRUE(weaponCard(WeaponKey::Anvil)->IsBought());
    EXPECT_FALSE(weaponCard(WeaponKey::Hammer)->IsBought());
    EXPECT_TRUE(shop->characterOpenButton->ActiveInHierarchy());
    EXPECT_TRUE(shop->weaponOpenButton->ActiveInHierarchy());
}

TEST_F(ShopFixture, TheFirstLevelHasNoShop) {
    // The edit replaces the level that start() had set to 10. Without cards the coin texts must
    // still work, which the direct call below checks.
    start(120, [](SaveData& d) { d.level = 0; });
    EXPECT_TRUE(shop->WeaponCards().empty());
    EXPECT_TRUE(shop->CharacterCards().empty());
    EXPECT_FALSE(shop->characterOpenButton->ActiveInHierarchy());
    EXPECT_FALSE(shop->weaponOpenButton->ActiveInHierarchy());
    shop->UpdateCoinText();
    EXPECT_EQ(shop->coinText->text, "120");
    EXPECT_EQ(shop->lobbyCoinText->text, "120");
}

TEST_F(ShopFixture, OpeningHidesTheCanvasAndClosingBringsItBack) {
    start(0);
    // Kept in a variable because the canvas is inactive while a shop is open and is checked both
    // before and after the close.
    Object* canvas = shop->inGameUI;
    run(1.2f);  // the scene-start fade lets touches through once it is done
    // The lobby buttons open the shops through the touch path.
    tapObject(shop->weaponOpenButton);
    run(0.4f);
    EXPECT_TRUE(shop->WeaponShopOpen());
    EXPECT_FALSE(canvas->ActiveSelf());
    EXPECT_FALSE(shop->weaponOpenButton->ActiveSelf());
    EXPECT_NEAR(shop->background->color.a, shop->shopAlphaValue, 1e-3f);
    tapObject(&shop->closeButtons[1]->object());
    run(0.4f);
    EXPECT_FALSE(shop->IsOpen());
    EXPECT_TRUE(canvas->ActiveSelf());
    EXPECT_TRUE(shop->weaponOpenButton->ActiveSelf());
    EXPECT_NEAR(shop->background->color.a, 0.0f, 1e-3f);
    // Nothing was cleared since the start, so exactly two events also means that loading the scene
    // traced no opening or closing of its own.
    const auto shops = named("shop");
    ASSERT_EQ(shops.size(), 2u);
    EXPECT_EQ(shops[0]["state"], "open");
    EXPECT_EQ(shops[1]["state"], "close");
    EXPECT_EQ(shops[1]["kind"], "weapon");
}

}  // namespace

namespace {
// The lobby's settings switches are made usable a second after the lobby set-up, even when a shop
// hid the in-game canvas during that second.
TEST_F(ShopFixture, TheLobbySwitchStepRunsWhenTheCanvasWasHiddenByAShop) {
    start(0);
    InGameUI* ui = S::InGameUI();
    ASSERT_NE(ui, nullptr);
    // The switches must still be dead here; if they were usable already, the check at the end
    // would prove nothing.
    ASSERT_FALSE(ui->soundToggle->interactable);
    shop->OpenWeaponShop();
    run(0.4f);
    ASSERT_FALSE(shop->inGameUI->ActiveSelf());
    // About 1.5 s have passed after this, and the canvas was hidden from 0.1 s on. The one-second
    // mark therefore falls in the hidden time, where a step that depends on an active canvas would
    // be lost.
    run(1.0f);
    shop->CloseShop();
    run(0.4f);
    ASSERT_TRUE(shop->inGameUI->ActiveSelf());
    run(0.1f);
    EXPECT_TRUE(ui->soundToggle->interactable);
    EXPECT_TRUE(ui->hapticToggle->interactable);
}
}  // namespace

namespace {
// The game's own rewarded request (the offline panel of development builds pays once watched):
// one grant for the advertisement, and the buttons stay dead while it plays.
TEST_F(ShopFixture, TheAdvertisementUnlockGoesThroughTheGuardedRewardedRequest) {
    // advertisements() is not called here, so the request goes through the game's own source and
    // its panel.
    start(0);
    run(1.2f);
    openCharacters();
    shop->SetupCharacterPurchase(characterCard(CharacterKey::Thor));
    tapObject(shop->purchaseCharacterAD);
    Object* panel = nullptr;
    // Looks the panel up again every frame, since it may not exist yet when the button is pressed,
    // and gives up after 120 frames, two seconds.
    for (int i = 0; i < 120 && !(panel && panel->ActiveInHierarchy()); ++i) {
        frames(1);
        panel = engine->GetScene().FindObject("DebugInterstitial");
    }
    ASSERT_TRUE(panel && panel->ActiveInHierarchy()) << "the advertisement panel opens";
    EXPECT_FALSE(shop->purchaseCharacterAD->Get<Button>()->interactable);
    shop->PurchaseCharacter(true);  // a second press while it plays
    Object* close = panel->Find("Panel/HideButton");
    ASSERT_NE(close, nullptr);
    // The close control becomes usable only after a while; the loop allows up to 540 frames, nine
    // seconds, before it taps.
    for (int i = 0; i < 60 * 9 && !close->Get<Button>()->IsInteractable(); ++i) frames(1);
    tap(centreOf(close));
    settle();
    const auto purchases = named("purchase");
    // Two requests were made, the tap and the direct call, and a single purchase may come of them.
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["by"], "ad");
    EXPECT_EQ(purchases[0]["price"], 0);
    EXPECT_EQ(logic->Coins(), 0);
    EXPECT_EQ(logic->CharacterPrice(), 4000) << "an advertisement unlock still raises the character price";
    // The character owned from the start and the one just unlocked.
    EXPECT_EQ(fileSave().ownedCharacters.size(), 2u);
}
}  // namespace

// ----- card models made at the first open -----

namespace {
// What a card shows: every renderer under it by place, mesh and look (the shop's owned or
// not-owned material, or the part's own by name).
std::vector<std::string> cardLook(const SkinShop& shop, const Object& card) {
    // Describes a card as text so that the looks of two separate engine runs can be compared after
    // the first engine is gone. The shop's two shared materials are recognised by identity, any
    // other by name, because addresses differ between runs. An empty list means that the card has
    // no model yet.
    std::vector<MeshRenderer*> renderers;
    card.GetAllInChildren(renderers, true);
    std::vector<std::string> out;
    for (MeshRenderer* r : renderers) {
        std::string look = r->material == shop.boughtMaterial      ? "owned"
                           : r->material == shop.notBoughtMaterial ? "not owned"
                           : r->material                           ? "own " + r->material->name
                                                                   : "none";
        out.push_back(r->object().Path() + " " + (r->mesh ? r->mesh->name : "-") + " " + look);
    }
    return out;
}
std::vector<std::vector<std::string>> gridLook(const SkinShop& shop, bool weapons) {
    // One entry per card in grid order, then one for the preview. The last entry is there even
    // without a preview, so callers can take the size less one as the number of cards.
    std::vector<std::vector<std::string>> out;
    if (weapons)
        for (WeaponCard* c : shop.WeaponCards()) out.push_back(cardLook(shop, c->object()));
    else
        for (CharacterCard* c : shop.CharacterCards()) out.push_back(cardLook(shop, c->object()));
    // Then the large preview of the selected card.
    if (Object* preview = weapons ? shop.WeaponPreview() : shop.CharacterPreview()) out.push_back(cardLook(shop, *preview));
    else out.push_back({"no preview"});
    return out;
}
}  // namespace

// A run without a picture lays the cards out without their models (and the character shop without
// its large preview) and makes them when a shop is first opened: then every card and the preview
// show what they show when made ahead, the changes made to the cards before the open (an unlock,
// an upgrade) included.
TEST_F(ShopFixture, CardModelsMadeAtTheFirstOpenLookAsThoseMadeAhead) {
    struct Case {
        const char* name;
        bool weapons;
        std::function<void(ShopFixture&)> beforeOpen;
    };
    const Case cases[] = {
        {"weapons", true, [](ShopFixture&) {}},
        {"weapons, one upgraded and one unlocked first", true,
         [](ShopFixture& f) {
             // Changes the card itself, without a purchase: no coins or prices are involved, just
             // the state a model made later has to show.
             f.weaponCard(WeaponKey::Anvil)->UpgradeWeapon();
             f.weaponCard(WeaponKey::Hammer)->UnlockWeapon();
         }},
        {"characters", false, [](ShopFixture&) {}},
        {"characters, one unlocked first", false,
         [](ShopFixture& f) { f.shop->CharacterCards().back()->UnlockCharacter(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Indexed by the flag: [1] holds the looks made ahead, [0] those made at the first open.
        std::vector<std::vector<std::string>> looks[2];
        for (bool ahead : {true, false}) {
            // The flag is shared by the whole process and has to be set before the scene loads,
            // when the grids are laid out. It is put back right after start(), so a failed check
            // further down cannot leave it off for later tests.
            SkinShop::cardModelsAhead = ahead;
            start(0);
            SkinShop::cardModelsAhead = true;
            const auto before = gridLook(*shop, c.weapons);
            ASSERT_FALSE(before.empty());
            size_t withModels = 0;
            // Stops before the last entry, which is the preview and not a card.
            for (size_t i = 0; i + 1 < before.size(); ++i) withModels += before[i].empty() ? 0 : 1;
            // The cards themselves (buttons, tier marks) have no renderer of their own.
            EXPECT_EQ(withModels, ahead ? before.size() - 1 : 0u);
            if (!c.weapons) {
                // The character preview has to be missing exactly when the models were not made
                // ahead. Weapons are left out because their preview is not held back in the same
                // way.
                EXPECT_EQ(before.back() == std::vector<std::string>{"no preview"}, !ahead);
            }
            c.beforeOpen(*this);
            if (c.weapons) openWeapons();
            else openCharacters();
            looks[ahead] = gridLook(*shop, c.weapons);
            engine.reset();
        }
        // Equal looks alone would also be true of two grids that show nothing, so the models made
        // ahead are first checked to be there.
        for (const auto& card : looks[1]) {
            EXPECT_FALSE(card.empty());
            EXPECT_NE(card, std::vector<std::string>{"no preview"});
        }
        EXPECT_EQ(looks[0], looks[1]);
    }
}

namespace {
// A level won while a shop is open (a tap that opened it in the middle of play, the last object
// breaking meanwhile): the shop closes and the earnings popup opens, instead of the level end
// waiting for ever behind the shop that hides the in-game canvas.
TEST_F(ShopFixture, AWinWhileAShopIsOpenClosesItAndOpensTheEarnings) {
    start(0);
    InGameUI* ui = S::InGameUI();
    ASSERT_NE(ui, nullptr);
    run(1.2f);
    shop->OpenWeaponShop();
    run(0.4f);
    ASSERT_TRUE(shop->IsOpen());
    ASSERT_FALSE(shop->inGameUI->ActiveSelf());
    // Ends the level directly instead of playing it to a win. It starts with the shop open and the
    // canvas hidden, the very state in which the level end could wait for ever.
    logic->Start(logic->EndGame());
    // Waits at most 600 frames, ten seconds, so a level end that stays stuck fails the checks
    // below rather than hanging.
    for (int i = 0; i < 600 && ui->OpenScreen() != "earnings"; ++i) frames(1);
    EXPECT_FALSE(shop->IsOpen());
    EXPECT_TRUE(shop->inGameUI->ActiveSelf());
    EXPECT_EQ(ui->OpenScreen(), "earnings");
    EXPECT_EQ(named("level_end_conditions").size(), 1u);
}
}  // namespace
