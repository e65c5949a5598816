// The committed Mono-written fixtures (tests/mono/fixtures, made by tests/mono/make-fixtures):
// our reader gives each the values of its recipe (also unknown enumeration values, null lists and
// slots), and our writer gives back its exact bytes. Runs
// without Mono, so it also guards the reader where Mono is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SaveRecipe.h"
#include "game/core/SaveDataNrbf.h"

using namespace savetest;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream f(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(f, l);) lines.push_back(l);
    return lines;
}

TEST(MonoFixtures, ReadAndRewriteByteForByte) {
    std::string dir = std::string(SH_SOURCE_DIR) + "/tests/mono/fixtures";
    int checked = 0;
    for (auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".dat") continue;
        std::string name = e.path().stem().string();
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes = ReadBytes(e.path().string());
        std::vector<std::string> recipe = Lines(dir + "/" + name + ".recipe");
        ASSERT_FALSE(recipe.empty());
        SaveData read = SaveDataFromBytes(bytes);
        EXPECT_EQ(Dump(read), Dump(BuildFromRecipe(recipe)));
        std::string library = name.rfind("long-", 0) == 0 ? Mono::LongLibrary() : kGameLibrary;
        std::vector<uint8_t> again = SaveDataToBytes(read, library);
        EXPECT_TRUE(again == bytes) << FirstDifference(again, bytes);
        ++checked;
    }
    EXPECT_GE(checked, 10);
}

}  // namespace
