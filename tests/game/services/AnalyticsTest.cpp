// What the analytics layer sends: level names, the level's time, the events of each back-end
// for each report, and the event file's rotation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Time.h"
#include "engine/sdk/EventLog.h"
#include "engine/sdk/OfflineAnalytics.h"
#include "game/services/quarrow/Level.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "game/services/quarrow/internal/AnalyticsManager.h"
#include "tests/game/services/AdsFixture.h"

namespace {
using nlohmann::json;

// Reads the event file back after each report, so the tests check what was written rather than
// which calls were made.
class AnalyticsTest : public AdsFixture {
protected:
    // Both back-ends are stopped through static calls, not through an object the fixture owns, so
    // nothing else here would end them before the next test.
    ~AnalyticsTest() override {
        sdk::GameAnalytics::Stop();
        sdk::Attribution::Stop();
    }
    // Gives the events in the order they were appended. A file that does not exist yields an empty
    // list, and a malformed line throws from the parser and fails the test.
    std::vector<json> lines() const {
        std::vector<json> out;
        std::ifstream in(sdk::EventLog::Path());
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }
};

TEST_F(AnalyticsTest, LevelNames) {
    struct Case {
        const char* given;
        const char* reported;
    };
    // Numbers are padded to four digits and never cut: "7" gains three zeros, "12345" keeps all
    // five digits, and a name that is no number goes in unchanged.
    for (const Case& c : {Case{"7", "Level_0007"}, Case{"123", "Level_0123"}, Case{"12345", "Level_12345"},
                          Case{"Bonus", "Level_Bonus"}, Case{"0", "Level_0000"}}) {
        quarrow::Level level(c.given, &QuarrowInternal::Analytics());
        EXPECT_EQ(level.FormattedName(), c.reported) << c.given;
    }
}

// Level 3 finished after 42.5 s: start, complete with score 0, and the time as a design event;
// each advertisement report reaches both back-ends.
TEST_F(AnalyticsTest, ReportsOfALevelAndOfAdvertisements) {
    auto& analytics = QuarrowInternal::Analytics();
    analytics.Initialize();
    quarrow::Level level("3", &analytics);
    level.ProgressionStart();
    // Moving the clock by hand makes the level's time exact without running frames.
    eng::Time::unscaledTime += 42.5;
    level.ProgressionComplete();
    analytics.RewardVideoValidated();
    analytics.InterstitialShowed();
    analytics.BannerLoaded();

    std::vector<std::string> seen;
    // Each event is flattened to one string with its optional fields in a fixed order, so a single
    // comparison also catches missing, extra or reordered events.
    for (const json& e : lines()) {
        std::string s = e["service"].get<std::string>() + " " + e["name"].get<std::string>();
        if (e.contains("status")) s += " " + e["status"].get<std::string>();
        if (e.contains("score")) s += " " + std::to_string(e["score"].get<int>());
        // One decimal is kept by scaling before the cut to int: 42.5 becomes 425, and a first
        // session of 1 becomes 10.
        if (e.contains("value")) s += " " + std::to_string(int(e["value"].get<double>() * 10));
        if (e.contains("ad_type")) s += " " + e["ad_type"].get<std::string>();
        if (e.contains("parameters") && e["parameters"].contains("af_placement"))
            s += " " + e["parameters"]["af_placement"].get<std::string>();
        seen.push_back(s);
    }
    // The first five entries come from Initialize alone, before the level reports anything.
    const std::vector<std::string> expected = {
        "game_analytics FirstAppLaunch",
        "attribution af_app_install",
        "game_analytics AppLaunch 10",
        "attribution af_app_session",
        "social activate_app",
        "game_analytics Level_0003 Start",
        "game_analytics Level_0003 Complete 0",
        "game_analytics Time:Level_0003 425",
        "game_analytics ad RewardedVideo",
        "attribution af_ads_watched REWARD_VIDEO",
        "game_analytics ad Interstitial",
        "attribution af_ads_watched INTERSTITIAL",
        "game_analytics ad Banner",
        "attribution af_ads_watched BANNER",
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(AnalyticsTest, TheEventFileMovesAsideAtOneMegabyte) {
    const std::string older = std::filesystem::path(sdk::EventLog::Path()).parent_path() / "analytics.1.jsonl";
    const std::string filler(1000, 'x');
    size_t written = 0;
    // Size is estimated at 1050 bytes a line, so the loop passes the limit by roughly 48 lines,
    // enough to force one move and start a new file.
    while (written < sdk::EventLog::RotateBytes + 50000) {
        sdk::EventLog::Append("test", {{"name", "filler"}, {"pad", filler}});
        written += filler.size() + 50;
        // Checked after every append: the move has to come before the line that would cross the
        // limit.
        EXPECT_LE(std::filesystem::file_size(sdk::EventLog::Path()), sdk::EventLog::RotateBytes);
    }
    ASSERT_TRUE(std::filesystem::exists(older));
    // The file moved aside must be nearly full, short of the limit by less than two filler lines.
    EXPECT_GT(std::filesystem::file_size(older), sdk::EventLog::RotateBytes - 2000);
    EXPECT_LT(std::filesystem::file_size(sdk::EventLog::Path()), 100000u);
    // Every line of both files is whole.
    for (const std::string& p : {older, sdk::EventLog::Path()}) {
        std::ifstream in(p);
        for (std::string line; std::getline(in, line);) EXPECT_NO_THROW(json::parse(line));
    }
}
}  // namespace
