// The developer menu's options: parsed by a development build, unknown to a player's build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {
std::optional<Options> parse(std::vector<const char*> args, std::string& error) {
    // The parser expects the program name in front, as main receives it. `args` is a copy, so the
    // insertion leaves the caller's list alone.
    args.insert(args.begin(), "shatterhouse");
    return ParseOptions(int(args.size()), args.data(), error);
}

TEST(DevMenuOptions, OnlyDevelopmentBuildsKnowThem) {
    // Computed outside the #if because both builds check it, with opposite expectations.
    const bool usageNamesThem = std::string(UsageText()).find("--dev-menu") != std::string::npos;
    std::string error;
    auto plain = parse({"--dev-menu"}, error);
    auto room = parse({"--dev-menu-room", "Office"}, error);
#if SH_DEV_FEATURES
    // An ASSERT, since the lines below dereference both results and an empty optional must end the
    // test here.
    ASSERT_TRUE(plain && room) << error;
    EXPECT_TRUE(plain->devMenu);
    EXPECT_TRUE(plain->devMenuRoom.empty());
    // Only --dev-menu-room was passed, so naming a room must also switch the menu on.
    EXPECT_TRUE(room->devMenu);
    EXPECT_EQ(room->devMenuRoom, "Office");
    EXPECT_FALSE(parse({"--dev-menu-room"}, error)) << "the room name is required";
    EXPECT_TRUE(usageNamesThem);
#else
    EXPECT_FALSE(plain);
    EXPECT_FALSE(room);
    // Both parses wrote to the same string. The search text is also the start of --dev-menu-room,
    // so a message naming either option passes.
    EXPECT_NE(error.find("--dev-menu"), std::string::npos) << error;
    EXPECT_FALSE(usageNamesThem);
#endif
}

TEST(DevMenuOptions, OtherOptionsParseTheSameInEitherBuild) {
    std::string error;
    auto o = parse({"--headless", "--level", "4", "--consent", "no"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->level, 4);
    // The field exists in both builds and must stay false when the option is not given.
    EXPECT_FALSE(o->devMenu);
}

// A measuring run: --dt marks the frame delta as fixed for a window as well (without it a window
// follows the clock), and --frame-times names the file of frame times.
TEST(MeasuringOptions, FixedDeltaAndFrameTimes) {
    struct Case {
        std::vector<const char*> args;
        // Tells an explicit --dt from the default, which the value alone could not do if someone
        // passed 1/60.
        bool dtGiven;
        float dt;
        const char* frameTimes;
    };
    const Case cases[] = {
        {{}, false, 1.0f / 60.0f, ""},
        {{"--headless"}, false, 1.0f / 60.0f, ""},
        {{"--dt", "0.05"}, true, 0.05f, ""},
        {{"--dt", "0.0166667", "--frame-times", "/tmp/f.txt"}, true, 0.0166667f, "/tmp/f.txt"},
        {{"--frame-times", "out.txt"}, false, 1.0f / 60.0f, "out.txt"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto o = parse(c.args, error);
        ASSERT_TRUE(o) << error;
        // The first argument identifies the failing row; the row without arguments has no element
        // 0 to print.
        EXPECT_EQ(o->dtGiven, c.dtGiven) << (c.args.empty() ? "" : c.args[0]);
        // Compared with a small tolerance, because the value comes from decimal text.
        EXPECT_FLOAT_EQ(o->dt, c.dt);
        EXPECT_EQ(o->frameTimesPath, c.frameTimes);
    }
    std::string error;
    // As the last argument the option has no file name after it, so parsing must fail with a
    // message that names the option.
    EXPECT_FALSE(parse({"--frame-times"}, error));
    EXPECT_NE(error.find("--frame-times"), std::string::npos) << error;
}
}  // namespace
