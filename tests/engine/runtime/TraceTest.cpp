// The trace: one JSON object per event with the time, the frame, the name and the event's fields,
// written to the file and shown to the listener alike.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace {

void Keep(void* user, const nlohmann::json& event) { static_cast<std::vector<nlohmann::json>*>(user)->push_back(event); }

TEST(TraceTest, EventsCarryTimeFrameNameAndFieldsToFileAndListener) {
    const std::string path = testing::TempDir() + "trace_test.jsonl";
    ASSERT_TRUE(eng::Trace::Open(path));
    std::vector<nlohmann::json> seen;
    eng::Trace::SetListener(&Keep, &seen);
    eng::Time::time = 1.25;
    eng::Time::frameCount = 75;
    eng::Trace::Event("break", {{"object", "Vase"}, {"worth", 12.5}, {"kind", "Furniture"}});
    eng::Trace::Event("win");
    // A field of a common key's name is written as the caller gave it.
    eng::Trace::Event("odd", {{"frame", "mine"}});
    eng::Trace::SetListener(nullptr, nullptr);
    eng::Trace::Close();

    const std::vector<std::string> expected = {
        R"({"ev":"break","frame":75,"kind":"Furniture","object":"Vase","t":1.25,"worth":12.5})",
        R"({"ev":"win","frame":75,"t":1.25})",
        R"({"ev":"odd","frame":"mine","t":1.25})",
    };
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, expected);
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].dump(), expected[i]);
    std::remove(path.c_str());
    eng::Time::time = 0.0;
    eng::Time::frameCount = 0;
}

}  // namespace
