// The player's consent gates the analytics and the mediation SDK's flag: applied from the stored
// answer before anything starts (a first launch counts as no), turned on once by an acceptance,
// off by a refusal. Checked on the analytics file and the flag; the window is answered by taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/files/Files.h"
#include "engine/files/Preferences.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/OfflineAnalytics.h"
#include "engine/sdk/PromotionLibrary.h"
#include "game/services/quarrow/AnalyticsManager.h"
#include "game/services/quarrow/ConsentWindow.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "game/services/quarrow/QuarrowPromo.h"
#include "game/services/quarrow/QuarrowSDK.h"
#include "tests/game/services/AdsFixture.h"

namespace {
using nlohmann::json;

class ConsentTest : public AdsFixture {
protected:
    ~ConsentTest() override { forgetLayer(); }

    void forgetLayer() {
        if (eng::Object* sdk = scene.FindObject("QuarrowSDK")) scene.Destroy(sdk);
        if (eng::Object* w = scene.FindObject("ConsentWindow")) scene.Destroy(w);
        scene.RunDeferred();
        sdk::PromotionLibrary::Shutdown();
        sdk::GameAnalytics::Stop();
        sdk::Attribution::Stop();
        quarrow::QuarrowPromo::Reset();
        QuarrowInternal::Reset();
        AnalyticsManager::ResetLevels();
        ConsentWindow::automaticAnswer.reset();
    }
    // A fresh program run over the data folder as it is.
    void launch(const char* status) {
        forgetLayer();
        std::error_code ec;
        for (const char* f : {"analytics.jsonl", "promotion.json", "preferences.json"})
            std::filesystem::remove(dataFolder + "/" + f, ec);
        eng::Preferences::Reload();
        if (std::string(status) != "first launch") {
            std::ofstream(dataFolder + "/promotion.json") << json{{"gdpr", std::string(status) == "accepted" ? 0 : 1}};
        }
        UseFake();
        StartWithServices({.savedLevel = 6});
        AddEventSystem();
        Run(2);
    }
    void answer(bool yes) {
        if (!ConsentWindow::IsOpen()) quarrow::QuarrowPromo::ShowGDPR();
        Run(2);
        eng::Object* w = scene.FindObject("ConsentWindow");
        ASSERT_NE(w, nullptr);
        Tap(w->Find(yes ? "Panel/AcceptButton" : "Panel/RefuseButton"));
        sdk::PromotionLibrary::Flush();
        Run(2);
    }
    std::vector<json> events() const {
        std::vector<json> out;
        std::ifstream in(dataFolder + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const json& e : events()) n += e.value("name", "") == name;
        return n;
    }
};

TEST_F(ConsentTest, TheConsentTable) {
    struct Case {
        const char* status;
        std::vector<bool> answers;
        bool flag;
        int installs;        // af_app_install lines (once per initialisation)
        bool levelReported;  // a level start after the answers reaches the file
    };
    const Case cases[] = {
        {"first launch", {}, false, 0, false},
        {"first launch", {true}, true, 1, true},
        {"first launch", {true, true}, true, 1, true},
        {"accepted", {false}, false, 1, false},
        {"refused", {true}, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " then " + std::to_string(c.answers.size()) + " answers");
        launch(c.status);
        EXPECT_EQ(ConsentWindow::IsOpen(), std::string(c.status) == "first launch")
            << "the window asks only when nobody has answered yet";
        for (bool a : c.answers) answer(a);
        EXPECT_EQ(QuarrowInternal::mediationUserConsent, c.flag);
        AnalyticsManager::GetLevel(42).ProgressionStart();
        EXPECT_EQ(count("af_app_install"), c.installs);
        EXPECT_EQ(count("FirstAppLaunch"), c.installs);
        EXPECT_EQ(count("af_app_session"), c.installs);
        EXPECT_EQ(count("Level_0042"), c.levelReported ? 1 : 0);
        if (!c.installs) {
            EXPECT_FALSE(eng::Files::Exists(dataFolder + "/analytics.jsonl"));
        }
    }
}

// A second run with consent: no second first launch, the session counter goes on, the install
// report goes again (the attribution service tells them apart).
TEST_F(ConsentTest, CountersCarryOverToTheNextRun) {
    launch("first launch");
    answer(true);
    forgetLayer();
    UseFake();
    StartWithServices({.savedLevel = 6});
    Run(2);
    int first = 0, install = 0;
    std::vector<float> sessions;
    for (const json& e : events()) {
        first += e.value("name", "") == "FirstAppLaunch";
        install += e.value("name", "") == "af_app_install";
        if (e.value("name", "") == "AppLaunch") sessions.push_back(e["value"].get<float>());
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(install, 2);
    EXPECT_EQ(sessions, (std::vector<float>{1.0f, 2.0f}));
}
}  // namespace
