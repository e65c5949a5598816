// The maker's cross-promotion: the promotion screen asked for once per run on the first level
// load, its closing reaching the game once and on the frame thread, the consent answers it can
// carry, the square, and receivers that leave with their object.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/PromotionLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "game/services/QuarrowModules.h"
#include "game/services/quarrow/AnalyticsManager.h"
#include "game/services/quarrow/ConsentWindow.h"
#include "game/services/quarrow/CrossPromoManager.h"
#include "game/services/quarrow/PromotionWindow.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "game/services/quarrow/QuarrowPromo.h"
#include "game/services/quarrow/QuarrowSDK.h"
#include "game/services/quarrow/internal/AnalyticsManager.h"
#include "tests/game/services/AdsFixture.h"

namespace {
using nlohmann::json;
using sdk::PromotionLibrary;

class CrossPromoTest : public AdsFixture {
protected:
    CrossPromoTest() { QuarrowModules::numberOfLevelLoads = 0; }
    ~CrossPromoTest() override {
        TearDownServices();
        PromotionWindow::closeAtOnce = false;
    }

    // Ends the program run: the layer and everything it showed go, the library forgets its state
    // (its storage in the data folder stays).
    void TearDownServices() {
        // What is still on screen closes first, and the library's last answers are delivered while
        // their receivers exist (nothing of this run reaches the next one).
        for (const char* n : {PromotionWindow::RootName, PromotionSquare::RootName})
            while (eng::Object* o = scene.FindObject(n)) scene.Destroy(o);
        scene.RunDeferred();
        settle(1);
        for (const char* n : {"QuarrowModules", "ConsentWindow", "QuarrowSDK"})
            while (eng::Object* o = scene.FindObject(n)) scene.Destroy(o);
        scene.RunDeferred();
        PromotionLibrary::Shutdown();
        quarrow::QuarrowPromo::Reset();
        QuarrowInternal::Reset();
        AnalyticsManager::ResetLevels();  // they point into the layer just dropped
        QuarrowModules::numberOfLevelLoads = 0;
        promo = nullptr;
    }

    // A program run on a device where the library has counted `launchesBefore` launches and the
    // player has answered the consent question with `consent` (none: never asked).
    void launch(int launchesBefore, std::optional<bool> consent = true) {
        json storage{{"launches", launchesBefore}};
        if (consent) storage["gdpr"] = *consent ? 0 : 1;
        std::ofstream(dataFolder + "/promotion.json") << storage;
        // The consent window waits for a tap, as it does for a player.
        ConsentWindow::automaticAnswer.reset();
        UseFake();
        StartWithServices({.savedLevel = 3});
        AddEventSystem();
        promo = QuarrowSDK::CrossPromo();
        ASSERT_NE(promo, nullptr);
    }
    // Lets the library's thread answer and the frame thread run what it handed over.
    void settle(int frames = 2) {
        PromotionLibrary::Flush();
        Run(frames);
    }
    eng::Object* window() const { return scene.FindObject(PromotionWindow::RootName); }
    eng::Object* square() const { return scene.FindObject(PromotionSquare::RootName); }
    int traced(const char* screen, const char* state) const {
        int n = 0;
        for (const json& e : trace.Named("screen")) n += e.value("name", "") == screen && e.value("state", "") == state;
        return n;
    }

    CrossPromoManager* promo = nullptr;
};

TEST_F(CrossPromoTest, TheClosingReachesTheGameOnceInALaterFrameOnTheFrameThread) {
    launch(1);
    int closings = 0;
    std::thread::id closedOn;
    promo->ShowInterstitial([&] {
        ++closings;
        closedOn = std::this_thread::get_id();
    });
    settle();
    ASSERT_NE(window(), nullptr) << "a returning player's launch shows the promotion";
    eng::Object* close = window()->Find("Panel/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->Get<eng::Button>()->IsInteractable()) << "the close control waits for its countdown";
    Tap(close);
    EXPECT_NE(window(), nullptr) << "a tap during the countdown does not close it";
    Run(int(PromotionWindow::CloseDelay * 60) + 2);
    ASSERT_TRUE(close->Get<eng::Button>()->IsInteractable());
    close->Get<eng::Button>()->Click();  // the press itself, without the frames a tap takes
    PromotionLibrary::Flush();
    EXPECT_EQ(closings, 0) << "the library's answer waits for the next frame";
    Run(2);
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(closedOn, std::this_thread::get_id());
    EXPECT_EQ(window(), nullptr);
    settle(5);
    EXPECT_EQ(closings, 1) << "called once and forgotten";
    EXPECT_EQ(traced("cross_promo", "open"), 1);
    EXPECT_EQ(traced("cross_promo", "closed"), 1);
}

// The library answers from its own thread; the layer hands every answer to the frame thread.
TEST_F(CrossPromoTest, TheLibraryAnswersFromItsOwnThread) {
    launch(1);
    std::atomic<bool> answeredElsewhere{false};
    const std::thread::id frame = std::this_thread::get_id();
    quarrow::QuarrowPromo::Initialize();
    PromotionLibrary::FetchSquare([&] { answeredElsewhere = std::this_thread::get_id() != frame; });
    PromotionLibrary::Flush();
    EXPECT_TRUE(answeredElsewhere);
    std::thread::id resultOn;
    const int token = quarrow::QuarrowPromo::onPromotionResult.Subscribe(
        [&](const quarrow::OnPromotionResultArgs&) { resultOn = std::this_thread::get_id(); });
    quarrow::QuarrowPromo::RequestQuarrowPromo();
    settle();
    EXPECT_EQ(resultOn, frame);
    quarrow::QuarrowPromo::onPromotionResult.Unsubscribe(token);
}

TEST_F(CrossPromoTest, ResultCodesOfTheLibrary) {
    struct Case {
        const char* what;
        int launchesBefore;
        bool secondRequest;
        std::vector<int> codes;  // what onPromotionResult hears, in order
        bool shown;
        int closings;  // of the first request, before anything is tapped
    };
    const Case cases[] = {
        {"first launch: nothing to promote, closed at once", 0, false, {2}, false, 1},
        {"returning player: loaded and shown", 1, false, {0}, true, 0},
        {"a second request while it is up", 1, true, {0, 5}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        launch(c.launchesBefore);
        std::vector<int> codes;
        const int token = quarrow::QuarrowPromo::onPromotionResult.Subscribe(
            [&](const quarrow::OnPromotionResultArgs& a) { codes.push_back(a.PromotionResult); });
        int closings = 0;
        promo->ShowInterstitial([&] { ++closings; });
        settle();
        if (c.secondRequest) {
            quarrow::QuarrowPromo::RequestQuarrowPromo();
            settle();
        }
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(window() != nullptr, c.shown);
        EXPECT_EQ(closings, c.closings);
        quarrow::QuarrowPromo::onPromotionResult.Unsubscribe(token);
        TearDownServices();
    }
}

// Codes 3 and 4 carry a consent answer given on the promotion screen: handled as the consent
// window's answer, before the closing.
TEST_F(CrossPromoTest, AConsentAnswerOnThePromotionScreen) {
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "accepted" : "refused");
        launch(1, std::nullopt);
        if (eng::Object* w = scene.FindObject("ConsentWindow")) scene.Destroy(w);
        Run(1);
        EXPECT_FALSE(QuarrowInternal::Analytics().Started());
        bool consentBeforeClosing = false;
        promo->ShowInterstitial([&] { consentBeforeClosing = QuarrowInternal::mediationUserConsent == accepted; });
        settle();
        ASSERT_NE(window(), nullptr);
        PromotionLibrary::ClosePromotion(accepted ? 3 : 4);
        settle();
        EXPECT_EQ(QuarrowInternal::mediationUserConsent, accepted);
        EXPECT_EQ(QuarrowInternal::Analytics().Started(), accepted);
        EXPECT_TRUE(consentBeforeClosing);
        EXPECT_EQ(PromotionLibrary::IsQuarrowGdprOptin(), accepted ? 0 : 1) << "the library stores the answer";
        TearDownServices();
    }
}

TEST_F(CrossPromoTest, APendingConsentCompletionIsCalledOnce) {
    launch(1, std::nullopt);
    int closed = 0;
    promo->ShowGdpr([&] { ++closed; });
    Run(2);
    ASSERT_NE(scene.FindObject("ConsentWindow"), nullptr);
    Tap(scene.FindObject("ConsentWindow")->Find("Panel/AcceptButton"));
    settle();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(QuarrowInternal::mediationUserConsent);
    promo->ShowGdpr(nullptr);
    Run(2);
    Tap(scene.FindObject("ConsentWindow")->Find("Panel/AcceptButton"));
    settle();
    EXPECT_EQ(closed, 1) << "a second acceptance calls nothing further";
}

// The game asks on the first level load of a run only: later scenes' copies do nothing.
TEST_F(CrossPromoTest, QuarrowModulesAsksOncePerRun) {
    launch(1);
    eng::Object* first = scene.Create("QuarrowModules");
    first->Add<QuarrowModules>();
    Run(1);  // its first frame asks
    settle();
    EXPECT_EQ(QuarrowModules::numberOfLevelLoads, 1);
    EXPECT_NE(window(), nullptr);
    EXPECT_TRUE(PromotionLibrary::SquareReady()) << "the square is prepared as well";
    // The next level scene brings its own copy.
    scene.Create("QuarrowModules")->Add<QuarrowModules>();
    Run(1);
    settle();
    EXPECT_EQ(QuarrowModules::numberOfLevelLoads, 1);
    EXPECT_EQ(traced("cross_promo", "open"), 1);
    EXPECT_TRUE(first->SurvivesLoads()) << "the first one stays for the run";
}

TEST_F(CrossPromoTest, TheSquareShowsWhereAskedAndHidingPreparesTheNext) {
    launch(1);
    int ready = 0;
    const int token = quarrow::QuarrowPromo::onSquareReady.Subscribe([&] { ++ready; });
    QuarrowModules::ShowSquare();
    Run(1);
    EXPECT_EQ(square(), nullptr) << "nothing to show before one is fetched";
    promo->RequestSquare();
    settle();
    EXPECT_EQ(ready, 1);
    promo->ShowSquare({300.0f, 500.0f});
    Run(1);
    ASSERT_NE(square(), nullptr);
    const glm::vec2 centre = square()->Find("Square")->Get<eng::RectNode>()->Rect().Center();
    EXPECT_NEAR(centre.x, 300.0f, 1.0f);
    EXPECT_NEAR(centre.y, 500.0f, 1.0f);
    QuarrowModules::HideSquare();
    settle();
    EXPECT_EQ(square(), nullptr);
    EXPECT_EQ(ready, 2) << "hiding asks for the next square";
    quarrow::QuarrowPromo::onSquareReady.Unsubscribe(token);
}

// A receiver gone with its object is never called again.
TEST_F(CrossPromoTest, ReceiversLeaveWithTheirObject) {
    launch(1);
    const size_t before = quarrow::QuarrowPromo::onPromotionClosed.Count();
    eng::Object* o = scene.Create("Receiver");
    o->Add<CrossPromoCallbacks>()->PromotionClosed = [] { FAIL() << "called after its object went"; };
    EXPECT_EQ(quarrow::QuarrowPromo::onPromotionClosed.Count(), before + 1);
    scene.Destroy(o);
    scene.RunDeferred();
    EXPECT_EQ(quarrow::QuarrowPromo::onPromotionClosed.Count(), before);
    quarrow::QuarrowPromo::onPromotionClosed.Raise();
}

// A run nobody watches (headless, without the bot) does not wait behind the promotion.
TEST_F(CrossPromoTest, NobodyToLookAtItClosesItAtOnce) {
    PromotionWindow::closeAtOnce = true;
    launch(1);
    int closings = 0;
    promo->ShowInterstitial([&] { ++closings; });
    settle();
    settle();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(closings, 1);
}

}  // namespace
