// The developer menu's options: parsed by a development build, unknown to a player's build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {
std::optional<Options> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "shatterhouse");
    return ParseOptions(int(args.size()), args.data(), error);
}

TEST(DevMenuOptions, OnlyDevelopmentBuildsKnowThem) {
    const bool usageNamesThem = std::string(UsageText()).find("--dev-menu") != std::string::npos;
    std::string error;
    auto plain = parse({"--dev-menu"}, error);
    auto room = parse({"--dev-menu-room", "Office"}, error);
#if SH_DEV_FEATURES
    ASSERT_TRUE(plain && room) << error;
    EXPECT_TRUE(plain->devMenu);
    EXPECT_TRUE(plain->devMenuRoom.empty());
    EXPECT_TRUE(room->devMenu);
    EXPECT_EQ(room->devMenuRoom, "Office");
    EXPECT_FALSE(parse({"--dev-menu-room"}, error)) << "the room name is required";
    EXPECT_TRUE(usageNamesThem);
#else
    EXPECT_FALSE(plain);
    EXPECT_FALSE(room);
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
    EXPECT_FALSE(o->devMenu);
}
}  // namespace
