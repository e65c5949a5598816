// Atomic writes, keeping files aside, reading, and the data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>

#include "engine/files/DataFolder.h"
#include "engine/files/Files.h"

using eng::Files;
namespace fs = std::filesystem;

namespace {

// Empties what an earlier run left, so that listing the folder shows this test's files only. Two
// tests must not share a name, or one deletes the other's files.
std::string Folder(const std::string& name) {
    std::string dir = std::string(SH_BINARY_DIR) + "/test-tmp/files/" + name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Sorted because a directory is listed in no fixed order.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> n;
    for (auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
}

TEST(Files, WriteAtomicallyCreatesAndReplaces) {
    std::string dir = Folder("atomic");
    std::string path = dir + "/data.bin";
    ASSERT_TRUE(Files::WriteAtomically(path, Bytes("first version")));
    EXPECT_EQ(*Files::ReadAll(path), Bytes("first version"));
    ASSERT_TRUE(Files::WriteAtomically(path, Bytes("v2")));  // shorter: nothing of the old one stays
    EXPECT_EQ(*Files::ReadAll(path), Bytes("v2"));
    ASSERT_TRUE(Files::WriteAtomically(path, Bytes(""), false));
    // An empty file is still a successful read: a result that holds zero bytes, unlike the missing
    // file further down, which gives no result.
    EXPECT_TRUE(Files::ReadAll(path)->empty());
    EXPECT_EQ(Names(dir), std::vector<std::string>{"data.bin"});  // no temporary file left
}

TEST(Files, WriteAtomicallyFailsCleanly) {
    std::string dir = Folder("atomic-fail");
    std::string error;
    // The parent folder is not created on the way; the message must name the failed step and the
    // path.
    EXPECT_FALSE(Files::WriteAtomically(dir + "/missing/data.bin", Bytes("x"), true, &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_NE(error.find("missing/data.bin"), std::string::npos) << error;
    // A folder in the way of the rename: the temporary file is removed again.
    fs::create_directories(dir + "/taken/inner");
    // This gets further than the case above: the temporary file can be written, and only the
    // rename fails, because a file can't replace a folder.
    EXPECT_FALSE(Files::WriteAtomically(dir + "/taken", Bytes("x"), true, &error));
    EXPECT_NE(error.find("cannot rename over"), std::string::npos) << error;
    EXPECT_EQ(Names(dir), std::vector<std::string>{"taken"});
}

TEST(Files, ReadAllReportsMissingFiles) {
    std::string error;
    // The folder exists and only the file is absent; the message has to carry the system's reason
    // as well as the step.
    EXPECT_FALSE(Files::ReadAll(Folder("read") + "/nope", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(Files, KeepAsideRenamesWithATimestampAndNeverOverwrites) {
    std::string dir = Folder("aside");
    std::string path = dir + "/Save.dat";
    ASSERT_TRUE(Files::WriteAtomically(path, Bytes("one")));
    auto first = Files::KeepAside(path, "corrupt");
    ASSERT_TRUE(first);
    ASSERT_TRUE(Files::WriteAtomically(path, Bytes("two")));
    auto second = Files::KeepAside(path, "corrupt");
    ASSERT_TRUE(second);
    // Both calls usually fall within the same second, so the timestamp alone would give the same
    // name twice. The later reads show that neither copy replaced the other.
    EXPECT_NE(*first, *second);
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_EQ(*Files::ReadAll(*first), Bytes("one"));
    EXPECT_EQ(*Files::ReadAll(*second), Bytes("two"));
    // Save.dat.corrupt-YYYYMMDD-HHMMSS
    std::string name = fs::path(*first).filename().string();
    // The date in this sample is there for its length only; the time of the run does not matter.
    ASSERT_EQ(name.size(), std::string("Save.dat.corrupt-20261222-201500").size()) << name;
    EXPECT_EQ(name.rfind("Save.dat.corrupt-", 0), 0u);
    // "Save.dat.corrupt-" takes 17 characters and the date 8, positions 17 to 24, so the dash
    // before the time is at 25.
    EXPECT_EQ(name[25], '-');
    std::string error;
    EXPECT_FALSE(Files::KeepAside(dir + "/absent", "corrupt", &error));
    EXPECT_NE(error.find("cannot move aside"), std::string::npos);
}

TEST(Files, MakeFolders) {
    std::string dir = Folder("mk");
    EXPECT_TRUE(Files::MakeFolders(dir + "/a/b/c"));
    EXPECT_TRUE(fs::is_directory(dir + "/a/b/c"));
    // Folders that already exist count as success, so callers need not check first.
    EXPECT_TRUE(Files::MakeFolders(dir + "/a/b/c"));
    ASSERT_TRUE(Files::WriteAtomically(dir + "/file", Bytes("x")));
    std::string error;
    // A regular file stands where a parent folder is needed, so nothing can be created below it.
    EXPECT_FALSE(Files::MakeFolders(dir + "/file/sub", &error));
    EXPECT_FALSE(error.empty());
}

TEST(DataFolder, OverrideAndPreferencePath) {
    std::string home = Folder("xdg");
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    std::string pref = eng::DataFolder();
    // The variable must be set before DataFolder is called, as the expected path is built on it.
    EXPECT_EQ(pref, home + "/Shatterhouse/Shatterhouse");
    EXPECT_TRUE(fs::is_directory(pref));

    // Only "custom" exists at this point; "deeper" has to be created by the code under test. The
    // slash at the end is deliberate, since the result is expected without it.
    std::string custom = Folder("custom") + "/deeper/";
    eng::SetDataFolderOverride(custom);
    EXPECT_EQ(eng::DataFolder(), custom.substr(0, custom.size() - 1));
    EXPECT_TRUE(fs::is_directory(custom));
    eng::SetDataFolderOverride("");
    EXPECT_EQ(eng::DataFolder(), pref);
}

}  // namespace
