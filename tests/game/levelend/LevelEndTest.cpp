// The level-end screens on the authored canvas with the real catalogues: which screen follows the
// earnings popup, what each screen credits, and that each leads into the next level, saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RegisterEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/core/GameComponents.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/core/SaveFile.h"
#include "game/services/Ads.h"
#include "engine/sdk/PromotionLibrary.h"
#include "game/services/quarrow/AdvertisementBase.h"
#include "game/services/quarrow/AnalyticsManager.h"
#include "game/services/quarrow/ConsentWindow.h"
#include "game/services/quarrow/QuarrowPromo.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "game/services/quarrow/QuarrowSDK.h"
#include "game/shop/CharacterInfo.h"
#include "game/shop/WeaponInfo.h"
#include "game/ui/Chest.h"
#include "game/ui/InGameUI.h"
#include "game/ui/PreviewStand.h"
#include "game/characters/CharacterSkin.h"
#include "engine/ui/ModelImage.h"

using namespace eng;
using nlohmann::json;

namespace {
// Plays the end of a level in simulated time and checks both the live game and the save file it
// leaves behind. A case calls begin(), which writes a save and builds a new engine on it, then
// win(), which brings up the earnings popup; press() and until() walk the screens and
// untilNextLevel() waits for the level number to move on. Time passes only through frame(), which
// answers due advertisements and then runs one engine frame of fixed length. The service layer,
// the trace listener and the data folder are process-wide, so SetUp(), closeEngine() and
// TearDown() put them back between cases.
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kScene = "levelend-test";

// Points at the running test's list of events. The trace listener is a plain function registered
// with a null context, so this is its way to the fixture; while it is null, events are dropped.
std::vector<json>* traced = nullptr;
void collect(void*, const Json& e) {
    if (traced) traced->push_back(e);
}

// The advertisement layer under the screens: every rewarded video plays for half a second of
// frames, then pays or not as the test says.
class AnsweringAdvertisement : public quarrow::AdvertisementBase {
public:
    // Read when a video ends, not when it is asked for, so a test may change it at any time before
    // the answer. SetUp() puts it back to true but begin() does not, so within one test it carries
    // over from case to case.
    static inline bool pays = true;
    // Counted in calls of Tick(). A request queued with 30 is counted down to 0 by thirty calls,
    // and the thirty-first gives the answer.
    static inline int framesToAnswer = 30;
    // Static, like the other members, because the factory hands the instance to the service layer
    // and the tests keep no pointer to it.
    static inline std::vector<std::pair<int, quarrow::BoolCallback>> playing;
    static inline int requests = 0;

    // Works on a copy and empties the queue first, since a callback may ask for another video:
    // that request then joins the new queue instead of changing the list being walked, and is
    // first counted down on the next call.
    static void Tick() {
        auto due = playing;
        playing.clear();
        for (auto& [frames, done] : due) {
            if (frames > 0) playing.push_back({frames - 1, done});
            else done(pays);
        }
    }

    void Initialize() override {}
    bool IsInterstitialAvailable() override { return false; }
    // Answers at once with "not shown", so whatever waits for an interstitial goes on without
    // spending frames.
    void ShowInterstitial(quarrow::BoolCallback onShown) override {
        if (onShown) onShown(false);
    }
    bool IsRewardedVideoAvailable() override { return true; }
    void ShowRewardedVideo(quarrow::BoolCallback done) override {
        ++requests;
        playing.push_back({framesToAnswer, std::move(done)});
    }
    void ShowBanner(quarrow::Callback onShown) override {
        if (onShown) onShown();
    }
    void HideBanner(quarrow::Callback onHidden) override {
        if (onHidden) onHidden();
    }
    void ShowTestSuite() override {}
};

// The tests fill this with designated initializers, which C++ accepts only in the order of
// declaration; moving a field can stop the calls of begin() from compiling.
struct Start {
    int level = 11;  // 0-based
    int keys = 0;
    float skinProgress = 0.0f;
    int coins = 0;
    std::vector<CharacterKey> ownedCharacters;
    std::vector<WeaponKey> ownedWeapons;  // beside the starting weapons
    // Hands over the non-prize characters as well as the prizes, so that no character at all is
    // left to win. Like the flag below, it is applied to the loaded game and not to the file
    // begin() writes.
    bool ownEveryPrize = false;
    bool ownEverySkinFill = false;
};

struct LevelEndFixture : ::testing::Test {
    static void SetUpTestSuite() {
        Assets::SetRoot(std::string(SH_SOURCE_DIR) + "/assets");
        // The whole engine, as the game registers it: the reward previews bring animated people.
        RegisterEngine();
        RegisterGameComponents();
        // The scene holds no level, just the event system, the canvas template and the object with
        // the game's logic. The two includes bring in the full character and weapon data, so the
        // prizes offered are those of the real game.
        json objects = json::array({
            {{"name", "EventSystem"}, {"components", {{{"type", "UIEventSystem"}}}}},
            {{"name", "InGameCanvas"}, {"template", "ui/ingame_canvas"}},
            {{"name", "Game"},
             {"components",
              {{{"type", "S"},
                {"characters", {{"include", "data/characters.json"}}},
                {"weapons", {{"include", "data/weapons.json"}}}},
               {{"type", "StaticMethods"}},
               {{"type", "GameLogic"}, {"secondsToWait", 0}}}}}});
        // The asset is stored under the "scene:" prefix, while begin() loads it by the bare name.
        Assets::Add(std::string("scene:") + kScene,
                    Template::FromJson({{"objects", objects}}, std::string(kScene) + ".json", true));
    }

    std::vector<json> seen;
    std::string dataDir;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        traced = &seen;
        Trace::SetListener(collect, nullptr);
        // The process id keeps test processes that run side by side from writing into each other's
        // save folder.
        dataDir = (std::filesystem::temp_directory_path() / ("sh-levelend-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        SetDataFolderOverride(dataDir);
        // Seeded once for each test and not in begin(): runs are repeatable, yet the rounds inside
        // one test carry on along the same sequence and can draw different rewards.
        Random::Seed(3);
        Ads::ResetForTests();
        QuarrowInternal::Reset();
        // begin() passes through closeEngine() and does not install this again, so one assignment
        // serves every engine of the test until TearDown() drops it.
        QuarrowInternal::advertisementFactory = [] { return std::make_unique<AnsweringAdvertisement>(); };
        AnsweringAdvertisement::pays = true;
        AnsweringAdvertisement::playing.clear();
        AnsweringAdvertisement::requests = 0;
    }
    // The service layer's entry survives scene loads: it is taken down with its engine, and every
    // class-wide piece of the layer starts afresh.
    void closeEngine() {
        if (engine) {
            // The entry has to go while its engine still exists, and the deferred work must run
            // before the engine is reset, so that the destruction is carried out and not left
            // pending.
            if (Object* sdk = engine->GetScene().FindObject("QuarrowSDK")) engine->GetScene().Destroy(sdk);
            engine->GetScene().RunDeferred();
            engine.reset();
        }
        // Callbacks still waiting belong to the engine that has just gone; answering one during
        // the next case would call into screens that no longer exist.
        AnsweringAdvertisement::playing.clear();
        QuarrowInternal::Reset();
        Ads::ResetForTests();
        ConsentWindow::automaticAnswer.reset();
        sdk::PromotionLibrary::Shutdown();
        quarrow::QuarrowPromo::Reset();
        AnalyticsManager::ResetLevels();
    }

    void TearDown() override {
        // The listener goes before the engine is closed, so events raised during the shutdown
        // cannot reach the list of a test that is over.
        Trace::SetListener(nullptr, nullptr);
        traced = nullptr;
        closeEngine();
        QuarrowInternal::advertisementFactory = {};
        std::filesystem::remove_all(dataDir);
    }

    void begin(const Start& st) {
        SaveData d = FirstLaunchSaveData();
        d.level = st.level;
        d.chestKeyCount = st.keys;
        d.skinProgress = st.skinProgress;
        d.coins = st.coins;
        // Fixes the weapon on the skin bar, so the skin fill tests can name the one they expect to
        // see paid, kept or declined.
        d.skinRewardWeapon = WeaponKey::Sink;
        for (CharacterKey k : st.ownedCharacters) d.ownedCharacters.push_back(k);
        for (WeaponKey k : st.ownedWeapons) d.ownedWeapons.push_back({k, 0});
        ASSERT_TRUE(WriteSave(SaveFilePath(dataDir), d));
        Input::Reset();
        Input::SetScreenSize({1080, 1920});
        // Ends the previous case's engine when a test loops over several cases. It has to come
        // before the consent answer is set below, because closeEngine() clears that answer.
        closeEngine();
        AnsweringAdvertisement::requests = 0;
        // No consent window in front of the screens.
        ConsentWindow::automaticAnswer = false;
        engine = std::make_unique<Engine>();
        engine->LoadScene(kScene);
        // Created only if loading the scene has not already brought the layer up. closeEngine()
        // looks the object up by this name, so the two must agree.
        if (!QuarrowSDK::Advertisement()) engine->GetScene().Create("QuarrowSDK")->Add<QuarrowSDK>();
        // A few frames to let the components start before the live save is touched below.
        run(0.1f);
        // Weapons are checked first, so that one the player already holds is not listed twice.
        if (st.ownEveryPrize) {
            for (WeaponKey k : WeaponInfo::RetrievePrizeKeys())
                if (!logic()->OwnsWeapon(k)) logic()->saveData.ownedWeapons.push_back({k, 0});
            for (CharacterKey k : CharacterInfo::RetrievePrizeKeys()) logic()->saveData.ownedCharacters.push_back(k);
            for (CharacterKey k : CharacterInfo::RetrieveNonPrizeKeys()) logic()->saveData.ownedCharacters.push_back(k);
        }
        if (st.ownEverySkinFill)
            for (WeaponKey k : WeaponInfo::RetrieveSkinFillKeys())
                if (!logic()->OwnsWeapon(k)) logic()->saveData.ownedWeapons.push_back({k, 0});
    }

    // Looked up on every call and never stored: going on to the next level loads a scene, and a
    // pointer kept from before could outlive its object.
    GameLogic* logic() const { return S::GameLogic(); }
    InGameUI* ui() const { return S::InGameUI(); }

    void frame() {
        // The answer comes before the engine's frame, so the screens can react to it in that same
        // frame.
        AnsweringAdvertisement::Tick();
        engine->RunFrame(kFrame);
    }
    void run(float seconds) {
        // Any positive time runs at least one frame, and the time is rounded up to whole frames.
        for (float t = 0.0f; t < seconds; t += kFrame) frame();
    }

    // The win of a level that earned `coins`: the credit, then the earnings popup.
    void win(int coins) {
        // Must be set before EndGame() is started, as this is the amount the level's end credits.
        logic()->CoinsThisLevel = coins;
        logic()->Start(logic()->EndGame());
        run(0.1f);
        ASSERT_EQ(ui()->OpenScreen(), "earnings");
    }

    // Waits until the button can be pressed (shown, grown in, interactable), then presses it.
    void press(Object* o, float within = 8.0f) {
        ASSERT_NE(o, nullptr);
        auto* b = o->Get<Button>();
        ASSERT_NE(b, nullptr) << o->name;
        // The limit is also a check on timing, since a button that comes up later than `within`
        // fails the test. The scale is compared with 0.999 because a growing animation need not
        // land on exactly 1. The two frames after the click give its handler time to take effect
        // before the caller looks.
        for (float t = 0.0f; t < within; t += kFrame) {
            if (o->ActiveInHierarchy() && b->IsInteractable() && o->LocalScale().x >= 0.999f) {
                b->Click();
                run(2 * kFrame);
                return;
            }
            frame();
        }
        FAIL() << o->name << " never became pressable";
    }

    // Runs until the named screen is up (or fails after a while).
    void until(const std::string& screen, float within = 8.0f) {
        // Stops early if the canvas is gone, and the assertion below then reports the screen that
        // was expected.
        for (float t = 0.0f; t < within && ui() && ui()->OpenScreen() != screen; t += kFrame) frame();
        ASSERT_TRUE(ui() && ui()->OpenScreen() == screen) << "expected " << screen;
    }

    // Runs until the next level's scene has loaded.
    int untilNextLevel(int from) {
        // Watches the level number in the live save. After twenty simulated seconds it gives back
        // `from` without reporting a failure, so callers must compare the result with the level
        // they expect.
        for (float t = 0.0f; t < 20.0f; t += kFrame) {
            frame();
            if (logic() && logic()->saveData.level != from) return logic()->saveData.level;
        }
        return from;
    }

    SaveData fileSave() const {
        // Reads the file on disk and not the game's memory, which is what proves that a reward or
        // a decline was really saved.
        SaveLoadResult r = ReadSaveFile(SaveFilePath(dataDir));
        // An EXPECT, because a fatal assertion can only be used in a function returning void. If
        // the file cannot be read, the failure is recorded and a default save is returned.
        EXPECT_TRUE(r.data.has_value());
        return r.data.value_or(SaveData{});
    }

    std::vector<json> events(const std::string& name) const {
        std::vector<json> out;
        for (const json& e : seen)
            if (e["ev"] == name) out.push_back(e);
        return out;
    }

    std::string text(Object* o) const {
        // A missing object and an object without a label both give an empty string, so a wrong
        // lookup shows up as a failed comparison and not as a crash.
        auto* t = o ? o->GetInChildren<Text>(true) : nullptr;
        return t ? t->text : "";
    }

    // Taps a chest once the room has handed out its keys.
    void openChest(Chest* c) {
        // Gives the room up to 300 frames, five seconds, to show a key, then opens the chest
        // either way. Tests that expect a chest to stay shut call Open() directly and so skip the
        // wait.
        for (int i = 0; i < 300 && ui()->RemainingKeyCount() <= 0; ++i) frame();
        c->Open();
        run(0.05f);
    }

    std::vector<Chest*> chests() const {
        // The pointers are good only while this chest room is loaded, so each case has to fetch
        // them again.
        std::vector<Chest*> all;
        ui()->chestRoomPopup->GetAllInChildren(all);
        return all;
    }

    // The skin screen keeps its buttons as components, while press() takes the object they sit on.
    Object* skinNo() const { return &ui()->skinReward.noThanksButton->object(); }
    Object* skinClaim() const { return &ui()->skinReward.claimButton->object(); }
};

// ----- which screen follows the earnings popup -----

TEST_F(LevelEndFixture, TheConditionsNameExactlyOneRewardScreen) {
    // The cases also fix the order of precedence: a boss level comes before the chest room, and
    // the chest room, from three keys up, comes before the skin fill. Level index 14 with three
    // keys therefore shows the boss reward and still has three keys afterwards, while index 15
    // spends them.
    struct Case {
        int level;  // 0-based
        int keys;
        const char* screen;
        bool weapon;
        int keysAfter;
    } cases[] = {
        {4, 0, "boss_reward", false, 0},   // level 5: a character
        {9, 0, "boss_reward", true, 0},    // level 10: a weapon
        {14, 0, "boss_reward", false, 0},  // level 15: a character again
        {19, 0, "boss_reward", true, 0},
        {14, 3, "boss_reward", false, 3},  // three keys at a boss level wait for the next level
        {15, 3, "chest_room", false, 0},
        {12, 2, "skin_fill", false, 2},
        {12, 5, "chest_room", false, 0},  // a file holding more than three opens the room too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level + 1) + ", keys " + std::to_string(c.keys));
        begin({.level = c.level, .keys = c.keys});
        win(10);
        EXPECT_EQ(ui()->levelEndConditions.bossLevel, std::string(c.screen) == "boss_reward");
        EXPECT_EQ(ui()->levelEndConditions.bossLevelWeaponReward, c.weapon);
        press(ui()->earningsNoThanks);
        until(c.screen);
        if (std::string(c.screen) == "chest_room") {
            // Three chests are enough even for the file with five keys, and its count is still
            // expected to be 0 in the next level.
            for (int i = 0; i < 3; ++i) openChest(chests()[size_t(i)]);
            press(ui()->keysRewardNoThanks);
        } else if (std::string(c.screen) == "boss_reward") {
            press(ui()->bossRewardNoThanks);
        } else {
            press(skinNo());
        }
        ASSERT_EQ(untilNextLevel(c.level), c.level + 1);
        EXPECT_EQ(fileSave().level, c.level + 1);
        EXPECT_EQ(fileSave().chestKeyCount, c.keysAfter);
    }
}

// ----- earnings -----

TEST_F(LevelEndFixture, EarningsPayFiveTimesOnlyWithAPaidAdvertisement) {
    // The button named X3 pays five times the earnings. The 120 coins are credited before the
    // popup, so a paid claim ends at 600 in total, and an unpaid claim ends at 120 just like a
    // decline.
    struct Case {
        bool claim;
        bool pays;
        int coins;
    } cases[] = {{true, true, 600}, {false, true, 120}, {true, false, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.claim ? "claimed" : "declined") + (c.pays ? ", pays" : ", does not pay"));
        begin({.level = 12});
        AnsweringAdvertisement::pays = c.pays;
        win(120);
        EXPECT_EQ(ui()->coinEarningsText->text, "120");
        EXPECT_EQ(logic()->Coins(), 120) << "the level's coins are credited before the popup";
        // The claim has to be pressable within one second, while the decline may take up to four
        // to appear.
        press(c.claim ? ui()->earningsRewardX3 : ui()->earningsNoThanks, c.claim ? 1.0f : 4.0f);
        // Neither button works twice.
        EXPECT_FALSE(ui()->earningsRewardX3->Get<Button>()->interactable);
        EXPECT_FALSE(ui()->earningsNoThanks->Get<Button>()->interactable);
        until("skin_fill");
        EXPECT_EQ(logic()->Coins(), c.coins);
        press(skinNo());
        ASSERT_EQ(untilNextLevel(12), 13);
        EXPECT_EQ(fileSave().coins, c.coins);
    }
}

// ----- chest room -----

TEST_F(LevelEndFixture, ChestRoomThreeKeysPayCoinsOnlyAndClearTheKeys) {
    // Chest rewards are drawn at random, so the room is played several times to cover more draws.
    for (int round = 0; round < 6; ++round) {
        begin({.level = 12, .keys = 3, .coins = 0});
        win(0);
        press(ui()->earningsNoThanks);
        until("chest_room");
        // The number of the opening that wins the best reward, counted from 1. As it lies between
        // 5 and 8, three keys can never reach it, six may, and nine always do.
        const int best = ui()->ChestRoomSkinRewardIndex();
        EXPECT_GE(best, 5);
        EXPECT_LE(best, 8);
        const std::vector<Chest*> chests = this->chests();
        ASSERT_EQ(chests.size(), 9u);
        int paid = 0;
        for (int i = 0; i < 3; ++i) {
            const int before = logic()->Coins();
            // Opens chests 0, 2 and 4, which leaves chest 1 shut for the check without a key
            // below.
            openChest(chests[size_t(i * 2)]);
            const int got = logic()->Coins() - before;
            EXPECT_TRUE(got == 250 || got == 290 || got == 330 || got == 370) << got;
            EXPECT_FALSE(ui()->SpawnChestRoomSkinReward());
            paid += got;
        }
        // No key left: a fourth chest stays shut, an open one never reacts again.
        chests[1]->Open();
        chests[0]->Open();
        run(0.5f);
        EXPECT_FALSE(chests[1]->spent);
        EXPECT_EQ(logic()->Coins(), paid);
        press(ui()->keysRewardNoThanks);
        ASSERT_EQ(untilNextLevel(12), 13);
        EXPECT_EQ(fileSave().chestKeyCount, 0);
        EXPECT_EQ(fileSave().coins, paid);
    }
}

TEST_F(LevelEndFixture, ChestRoomTwoRefillsThenContinueAndOneBestReward) {
    struct Case {
        bool outOfCharacters;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outOfCharacters ? "every character owned" : "characters left");
        begin({.level = 12, .keys = 3, .ownEveryPrize = c.outOfCharacters});
        win(0);
        press(ui()->earningsNoThanks);
        until("chest_room");
        const size_t charactersBefore = logic()->saveData.ownedCharacters.size();
        const int best = ui()->ChestRoomSkinRewardIndex();
        const int large = ui()->ChestRoomLargeCoinReward();
        // With no character left, the best reward turns into coins: a multiple of 250 from 7500 to
        // 10000, so one of eleven amounts. The label must show the same number that is paid out
        // later.
        if (c.outOfCharacters) {
            EXPECT_GE(large, 7500);
            EXPECT_LE(large, 10000);
            EXPECT_EQ(large % 250, 0);
            EXPECT_EQ(text(ui()->chestCoinReward), std::to_string(large));
        }
        const std::vector<Chest*> chests = this->chests();
        int opened = 0, bestWins = 0, coinsFromChests = 0;
        // Opens the chests in order, so `opened` is both the index of the next chest and, once
        // raised, the number of the opening just made. That is why it can be compared directly
        // with `best`.
        auto openNext = [&] {
            const int before = logic()->Coins();
            openChest(chests[size_t(opened)]);
            ++opened;
            if (ui()->SpawnChestRoomSkinReward()) {
                ++bestWins;
                EXPECT_EQ(opened, best);
                if (c.outOfCharacters) {
                    EXPECT_EQ(logic()->Coins() - before, large);
                }
            } else {
                coinsFromChests += logic()->Coins() - before;
            }
        };
        for (int i = 0; i < 3; ++i) openNext();
        // First refill; a double tap on the offer pays one refill only, and both offers are dead
        // while the advertisement plays.
        press(ui()->keysRewardX3);
        ui()->keysRewardX3->Get<Button>()->Click();
        EXPECT_FALSE(ui()->keysRewardX3->Get<Button>()->interactable);
        EXPECT_FALSE(ui()->keysRewardNoThanks->Get<Button>()->interactable);
        // About ninety frames, well beyond the thirty-one that an advertisement takes to answer.
        run(1.5f);
        EXPECT_EQ(AnsweringAdvertisement::requests, 1) << "a double tap asks for one advertisement";
        EXPECT_EQ(ui()->KeyRewardsWatched(), 1);
        EXPECT_EQ(ui()->RemainingKeyCount(), 3);
        for (int i = 0; i < 3; ++i) openNext();
        // Second refill: then only "continue".
        press(ui()->keysRewardX3);
        run(1.5f);
        EXPECT_EQ(ui()->KeyRewardsWatched(), 2);
        for (int i = 0; i < 3; ++i) openNext();
        run(2.0f);
        EXPECT_FALSE(ui()->keysRewardX3->ActiveInHierarchy());
        EXPECT_EQ(text(ui()->keysRewardNoThanks), "continue");
        EXPECT_EQ(bestWins, 1) << "nine keys always win the best reward, once";
        // The new character must be the single addition. With all of them owned the list must not
        // grow, because the prize was coins.
        const size_t added = logic()->saveData.ownedCharacters.size() - charactersBefore;
        EXPECT_EQ(added, c.outOfCharacters ? 0u : 1u);
        if (!c.outOfCharacters) {
            EXPECT_EQ(logic()->saveData.ownedCharacters.back(), ui()->currentChestRoomSkinReward);
        }
        press(ui()->keysRewardNoThanks);
        ASSERT_EQ(untilNextLevel(12), 13);
        EXPECT_EQ(fileSave().chestKeyCount, 0);
    }
}

TEST_F(LevelEndFixture, ChestRoomAnUnpaidAdvertisementLeavesTheRoomAsItWas) {
    begin({.level = 12, .keys = 3});
    win(0);
    press(ui()->earningsNoThanks);
    until("chest_room");
    for (int i = 0; i < 3; ++i) openChest(chests()[size_t(i)]);
    // Can be set this late because the earnings bonus was declined, so the refill is the first
    // video asked for.
    AnsweringAdvertisement::pays = false;
    press(ui()->keysRewardX3);
    run(1.5f);
    EXPECT_EQ(ui()->KeyRewardsWatched(), 0);
    EXPECT_EQ(ui()->RemainingKeyCount(), 0);
    EXPECT_TRUE(ui()->keysRewardX3->Get<Button>()->interactable) << "the offer comes back for another try";
    EXPECT_TRUE(ui()->keysRewardNoThanks->Get<Button>()->interactable);
}

// ----- skin fill -----

TEST_F(LevelEndFixture, SkinFillRisesByAQuarterAndClaimsOnlyWhenFull) {
    // Each win adds 25, capped at 100. Labels round to a whole number with halves going to the
    // even side: 12.5 reads "12", and after the fill 37.5 reads "38". A bar that starts at 100
    // stays there and can be claimed.
    struct Case {
        float start;
        const char* startLabel;
        const char* endLabel;
        bool full;
    } cases[] = {
        {0, "0", "25 / 100", false},    {25, "25", "50 / 100", false}, {50, "50", "75 / 100", false},
        {75, "75", "100 / 100", true},  {100, "100", "100 / 100", true},
        {12.5f, "12", "38 / 100", false},  // halves go to the even neighbour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("progress " + std::to_string(c.start));
        begin({.level = 12, .skinProgress = c.start});
        win(0);
        press(ui()->earningsNoThanks);
        until("skin_fill");
        EXPECT_EQ(ui()->skinReward.percentageText->text, c.startLabel) << "before the fill, no suffix";
        // Waits for the same state as press() but does not click, so the finished screen can be
        // examined before it is left.
        for (int i = 0; i < 600 && !(skinNo()->Get<Button>()->interactable && skinNo()->LocalScale().x >= 0.999f); ++i)
            frame();
        EXPECT_EQ(ui()->skinReward.percentageText->text, c.endLabel);
        EXPECT_FLOAT_EQ(logic()->SkinProgress(), std::min(100.0f, c.start + 25.0f));
        run(1.0f);
        EXPECT_EQ(skinClaim()->Get<Button>()->interactable, c.full);
        EXPECT_EQ(text(skinNo()), c.full ? "lose reward" : "不用了");
        auto* stand = ui()->skinReward.prizeHolder->GetInChildren<PreviewStand>(true);
        ASSERT_NE(stand, nullptr);
        EXPECT_EQ(stand->Locked(), !c.full) << "the weapon takes its owned look when the bar is full";
        press(skinNo());
        ASSERT_EQ(untilNextLevel(12), 13);
        const SaveData saved = fileSave();
        if (c.full) {
            EXPECT_FLOAT_EQ(saved.skinProgress, 0.0f) << "declining a full bar restarts it";
            ASSERT_TRUE(saved.weaponsUnlockableByAd.has_value());
            // A weapon declined at a full bar is not lost: it moves to the list that can be
            // unlocked by advertisement, and another weapon takes its place on the bar.
            EXPECT_NE(std::find(saved.weaponsUnlockableByAd->begin(), saved.weaponsUnlockableByAd->end(), WeaponKey::Sink),
                      saved.weaponsUnlockableByAd->end());
            EXPECT_NE(saved.skinRewardWeapon, WeaponKey::Sink);
        } else {
            // The stored progress keeps its fraction, 37.5 in the last case; the rounding concerns
            // the label alone.
            EXPECT_FLOAT_EQ(saved.skinProgress, c.start + 25.0f);
            EXPECT_EQ(saved.skinRewardWeapon, WeaponKey::Sink);
        }
    }
}

TEST_F(LevelEndFixture, SkinFillFullBarPaysItsWeaponOrItsCoins) {
    struct Case {
        bool outOfWeapons;
        bool pays;
    } cases[] = {{false, true}, {true, true}, {false, false}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outOfWeapons ? "no weapon left" : "weapon on offer") + (c.pays ? ", pays" : ", unpaid"));
        // Starting at 75 makes this win fill the bar, so the claim is open. The 100 coins already
        // held show whether the coin prize was added to them: 100 and 6000 give 6100.
        begin({.level = 12, .skinProgress = 75, .coins = 100, .ownEverySkinFill = c.outOfWeapons});
        AnsweringAdvertisement::pays = c.pays;
        win(0);
        press(ui()->earningsNoThanks);
        until("skin_fill");
        if (c.outOfWeapons) {
            EXPECT_TRUE(ui()->skinReward.skinCoinReward->ActiveInHierarchy());
            EXPECT_EQ(text(ui()->skinReward.skinCoinReward), "6000");
        }
        // The next level follows an unpaid claim as well, unlike the chest room, where the offer
        // comes back on the same screen.
        press(skinClaim(), 6.0f);
        ASSERT_EQ(untilNextLevel(12), 13);
        const SaveData saved = fileSave();
        const bool ownsSink = std::any_of(saved.ownedWeapons.begin(), saved.ownedWeapons.end(),
                                          [](const OwnedWeapon& w) { return w.key == WeaponKey::Sink; });
        if (!c.pays) {
            EXPECT_EQ(saved.coins, 100);
            EXPECT_FLOAT_EQ(saved.skinProgress, 100.0f) << "an unpaid claim leaves the bar full";
        } else if (c.outOfWeapons) {
            EXPECT_EQ(saved.coins, 6100);
            EXPECT_FLOAT_EQ(saved.skinProgress, 0.0f);
        } else {
            EXPECT_TRUE(ownsSink);
            EXPECT_EQ(saved.coins, 100);
            EXPECT_FLOAT_EQ(saved.skinProgress, 0.0f);
        }
    }
}

// ----- boss reward -----

TEST_F(LevelEndFixture, BossRewardAlternatesAndPaysOrRecordsTheDecline) {
    // Covers both kinds of prize, claimed and declined, and then the case of nothing left to win,
    // where coins stand in for either kind.
    struct Case {
        int level;
        bool weapon;
        bool claim;
        bool outOfPrizes;
    } cases[] = {
        {4, false, true, false}, {9, true, true, false}, {14, false, false, false},
        {19, true, false, false}, {9, true, true, true},  {4, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level + 1) + (c.claim ? " claimed" : " declined") +
                     (c.outOfPrizes ? ", nothing left" : ""));
        begin({.level = c.level, .coins = 50, .ownEveryPrize = c.outOfPrizes});
        win(0);
        press(ui()->earningsNoThanks);
        until("boss_reward");
        EXPECT_EQ(ui()->OutOfBossRewards(), c.outOfPrizes);
        // Exactly one of the three holders may be showing: the weapon, the character, or the coins
        // once the prizes have run out.
        EXPECT_EQ(ui()->weaponRewardHolder->ActiveInHierarchy(), c.weapon && !c.outOfPrizes);
        EXPECT_EQ(ui()->characterRewardHolder->ActiveInHierarchy(), !c.weapon && !c.outOfPrizes);
        EXPECT_EQ(ui()->bossCoinReward->ActiveInHierarchy(), c.outOfPrizes);
        // Copied now, because the save is read after the next level has loaded, when this screen
        // and its choice are gone.
        const WeaponKey weapon = ui()->currentBossWeaponReward;
        const CharacterKey character = ui()->currentBossCharacterReward;
        if (c.weapon && !c.outOfPrizes) {
            auto* stand = ui()->weaponRewardHolder->GetInChildren<PreviewStand>(true);
            ASSERT_NE(stand, nullptr);
            EXPECT_NE(stand->Model(), nullptr) << "the weapon's shop model turns on the stand";
            const auto prizes = WeaponInfo::RetrievePrizeKeys();
            EXPECT_NE(std::find(prizes.begin(), prizes.end(), weapon), prizes.end());
        }
        if (!c.weapon && !c.outOfPrizes) {
            const auto prizes = CharacterInfo::RetrievePrizeKeys();
            EXPECT_NE(std::find(prizes.begin(), prizes.end(), character), prizes.end());
            // The prize turns on its stand as a person dressed in that skin, never the silhouette.
            auto* stand = ui()->characterRewardHolder->GetInChildren<PreviewStand>(true);
            ASSERT_NE(stand, nullptr);
            ASSERT_NE(stand->Model(), nullptr);
            auto* skin = stand->Model()->Get<CharacterSkin>();
            ASSERT_NE(skin, nullptr) << "the stand holds a person's display body";
            EXPECT_EQ(skin->key, character);
            ASSERT_NE(stand->Image(), nullptr);
            EXPECT_TRUE(stand->Image()->live) << "the dressed person moves on the stand";
            EXPECT_FALSE(stand->placeholder && stand->placeholder->ActiveSelf());
            ASSERT_NE(stand->caption, nullptr);
            EXPECT_NE(stand->caption->text, "神秘角色") << "the prize is named under its stand";
        }
        press(c.claim ? ui()->bossReward : ui()->bossRewardNoThanks);
        ASSERT_EQ(untilNextLevel(c.level), c.level + 1);
        const SaveData saved = fileSave();
        const bool ownsWeapon = std::any_of(saved.ownedWeapons.begin(), saved.ownedWeapons.end(),
                                            [&](const OwnedWeapon& w) { return w.key == weapon; });
        const bool ownsCharacter = std::find(saved.ownedCharacters.begin(), saved.ownedCharacters.end(), character) !=
                                   saved.ownedCharacters.end();
        // Both lists are optional in the save, so a missing list and an empty one count alike as
        // nothing recorded.
        const auto& wa = saved.weaponsUnlockableByAd;
        const auto& ca = saved.charactersUnlockableByAd;
        if (c.outOfPrizes) {
            // The coin prize is 7000 on top of the 50 held at the start. Declining it leaves
            // nothing to unlock later, so neither list may gain an entry.
            EXPECT_EQ(saved.coins, c.claim ? 7050 : 50);
            EXPECT_TRUE(!wa || wa->empty());
            EXPECT_TRUE(!ca || ca->empty());
        } else if (c.claim) {
            EXPECT_TRUE(c.weapon ? ownsWeapon : ownsCharacter);
            EXPECT_EQ(saved.coins, 50);
        } else {
            EXPECT_FALSE(c.weapon ? ownsWeapon : ownsCharacter);
            if (c.weapon) {
                // A count of exactly one also catches a decline that was recorded twice.
                EXPECT_TRUE(wa && std::count(wa->begin(), wa->end(), weapon) == 1);
            } else {
                EXPECT_TRUE(ca && std::count(ca->begin(), ca->end(), character) == 1);
            }
        }
    }
}

// ----- the bot's view -----

TEST_F(LevelEndFixture, EveryLevelEndScreenTracesItsOpeningAndClosing) {
    // A single begin() on purpose: events gather for the whole test, so a second case would add
    // its own to the sequence and to the reward count.
    begin({.level = 12, .keys = 3});
    win(5);
    press(ui()->earningsNoThanks);
    until("chest_room");
    for (int i = 0; i < 3; ++i) openChest(chests()[size_t(i)]);
    press(ui()->keysRewardNoThanks);
    untilNextLevel(12);
    std::vector<std::string> order;
    // Screen events are narrowed to these four names, so another screen opening in the next level
    // does not disturb the expected order.
    const std::set<std::string> levelEnd = {"earnings", "chest_room", "boss_reward", "skin_fill"};
    for (const json& e : events("screen"))
        if (levelEnd.count(e["name"].get<std::string>())) order.push_back(e["name"].get<std::string>() + ":" + e["state"].get<std::string>());
    // Each screen must report its closing before the next one reports its opening.
    const std::vector<std::string> expected = {"earnings:open", "earnings:closed", "chest_room:open", "chest_room:closed"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(events("reward").size(), 4u) << "the declined bonus and three chests";
}
}  // namespace
