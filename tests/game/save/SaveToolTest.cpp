// shatterhouse-save run as a program: dump, write, check, and its errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "SaveRecipe.h"
#include "game/core/SaveDataJson.h"
#include "game/core/SaveDataNrbf.h"
#include "game/core/SaveFile.h"

using namespace savetest;

namespace {

// One run's result: the status from RunCommand, -1 when the command could not run, and standard
// output with standard error merged in.
struct ToolRun {
    int status;
    std::string out;
};

// Runs the tool with arguments (already quoted as needed) and optional standard input.
ToolRun Tool(const std::string& args, const std::string& input = "") {
    std::string dir = TempFolder("tool-io");
    std::string in = dir + "/stdin";
    // The input goes through a file, so JSON with quotes needs no shell escaping. With no input
    // the file is empty, and the tool reads end of file at once instead of waiting on the
    // terminal.
    WriteBytes(in, std::vector<uint8_t>(input.begin(), input.end()));
    ToolRun r;
    // 2>&1 lets the tests search error messages in the same text. It also means a successful dump
    // must print nothing but its JSON, since the tests parse the whole output.
    r.status = RunCommand(std::string("'") + SH_SAVETOOL + "' " + args + " < '" + in + "' 2>&1", &r.out);
    return r;
}

TEST(SaveTool, DumpPrintsJsonWithNames) {
    std::string dir = TempFolder("tool-dump");
    std::string file = SaveFilePath(dir);
    // The callback fixes the reward weapon, so the name expected below is known.
    SaveData s = FirstLaunchSaveData([](const SaveData&) { return WeaponKey::HolyGrenade; });
    // Negative zero compares equal to zero, so only the signbit check at the end can tell whether
    // the dump kept the sign.
    s.interstitialCounter = -0.0f;
    ASSERT_TRUE(WriteSave(file, s));
    ToolRun r = Tool("dump '" + file + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["level"], 0);
    EXPECT_EQ(j["roomType"], "Bedroom");
    EXPECT_EQ(j["ownedCharacters"], nlohmann::json::array({"Normal"}));
    EXPECT_EQ(j["ownedWeapons"][6]["key"], "CRT");
    EXPECT_EQ(j["ownedWeapons"][6]["tier"], 0);
    EXPECT_EQ(j["skinRewardWeapon"], "HolyGrenade");
    // A list that is null in the record must show as null, not as an empty array, or a later write
    // could not tell the two apart.
    EXPECT_TRUE(j["weaponsUnlockableByAd"].is_null());
    EXPECT_EQ(j["hapticEnabled"], true);
    EXPECT_TRUE(std::signbit(j["interstitialCounter"].get<double>()));
}

// Values without a name show as numbers and nulls as null; check names the repairs of a load.
TEST(SaveTool, DumpShowsStoredValuesAndCheckNamesTheRepairs) {
    std::string dir = TempFolder("tool-stored");
    std::string file = SaveFilePath(dir);
    WriteBytes(file, SaveDataToBytes(BuildFromRecipe({"ownedCharacters null", "ownedWeapons new", "ownedWeapons add 6 9",
                                                      "ownedWeapons addnull", "ownedWeapons add 50 0", "roomType 4",
                                                      "chestKeyCount 5", "level -5"})));
    ToolRun r = Tool("dump '" + file + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_TRUE(j["ownedCharacters"].is_null());
    // Key 6 has a name and prints as Brick, while 50 has none and stays a number. The null slot
    // keeps its place between them, and tier 9 is shown as stored, not clamped.
    EXPECT_EQ(j["ownedWeapons"], nlohmann::json::parse(R"([{"key": "Brick", "tier": 9}, null, {"key": 50, "tier": 0}])"));
    EXPECT_EQ(j["roomType"], 4);
    EXPECT_EQ(j["level"], -5);
    ToolRun c = Tool("check '" + file + "'");
    // A file that needs repairs still counts as loadable, so the status is 0.
    EXPECT_EQ(c.status, 0) << c.out;
    // Each repair is searched for on its own, so their order is free and the tool may report
    // others too.
    for (const char* repair : {"a null ownedCharacters becomes [Normal]", "1 null ownedWeapons slot(s) dropped",
                               "level -5 becomes 0", "chestKeyCount 5 becomes 3", "a weapon tier 9 becomes 2"})
        EXPECT_NE(c.out.find(repair), std::string::npos) << repair << " in " << c.out;
}

// dump | write gives back the very same file for records built by adding, whatever the floats.
TEST(SaveTool, DumpThenWriteRoundTrips) {
    // Floats are given as bit patterns to reach the edges: 0x3dcccccd is 0.1, 0x00000001 the
    // smallest subnormal, 0x7fc00000 and 0xffc12345 are NaNs, the second with a sign and payload,
    // 0x7f800000 is infinity, 0x80000000 negative zero, 0x7f7fffff the largest finite value and
    // 0x00800000 the smallest normal one. JSON numbers cannot express NaN or infinity, so those
    // need another form in the dump.
    std::vector<std::vector<std::string>> recipes = {
        RecipeOf(FirstLaunchSaveData()),
        {"ownedCharacters new", "ownedCharacters add 23", "ownedWeapons new", "ownedWeapons add 44 2",
         "weaponsUnlockableByAd new", "charactersUnlockableByAd new", "charactersUnlockableByAd add 3",
         "interstitialCounter 0x3dcccccd", "skinProgress 0x00000001", "coins -2147483648", "level 2147483647"},
        {"ownedCharacters new", "ownedWeapons new", "interstitialCounter 0x7fc00000", "skinProgress 0xffc12345"},
        {"ownedCharacters new", "ownedWeapons new", "interstitialCounter 0x7f800000", "skinProgress 0x80000000"},
        {"ownedCharacters new", "ownedWeapons new", "interstitialCounter 0x7f7fffff", "skinProgress 0x00800000"},
        // What a file may hold that the game repairs: unknown values, null lists and slots.
        {"ownedCharacters null", "ownedWeapons null", "roomType 7", "skinRewardWeapon -3", "recentBoughtCharacter 40"},
        {"ownedCharacters new", "ownedCharacters add 77", "ownedWeapons new", "ownedWeapons addnull",
         "ownedWeapons add 99 5", "ownedWeapons addnull", "weaponsUnlockableByAd new", "weaponsUnlockableByAd add 45"},
    };
    std::string dir = TempFolder("tool-roundtrip");
    for (size_t i = 0; i < recipes.size(); ++i) {
        SCOPED_TRACE(i);
        std::string a = dir + "/a" + std::to_string(i) + ".dat", b = dir + "/b" + std::to_string(i) + ".dat";
        WriteBytes(a, SaveDataToBytes(BuildFromRecipe(recipes[i])));
        ToolRun dump = Tool("dump '" + a + "'");
        // Stops here on failure, because dump.out would then hold an error message and be fed to
        // write as JSON.
        ASSERT_EQ(dump.status, 0) << dump.out;
        ToolRun write = Tool("write '" + b + "'", dump.out);
        ASSERT_EQ(write.status, 0) << write.out;
        // Comparing bytes also covers what the JSON does not show, such as list capacity and
        // version. EXPECT_TRUE keeps gtest from printing both whole files; FirstDifference shows
        // just the spot.
        EXPECT_TRUE(ReadBytes(a) == ReadBytes(b)) << FirstDifference(ReadBytes(b), ReadBytes(a)) << "\n" << dump.out;
    }
}

TEST(SaveTool, WriteAcceptsPartialJsonAndRefusesBadJson) {
    std::string dir = TempFolder("tool-write");
    std::string file = dir + "/SaveData.dat";
    // Fields left out keep their defaults, so charactersUnlockableByAd stays null below. The file
    // made here is also the one that the refused writes must leave alone.
    ToolRun ok = Tool("write '" + file + "'", R"({"level": 4, "ownedWeapons": [{"key": "MiniNuke", "tier": 2}],
                                             "weaponsUnlockableByAd": ["Cake", "Pot"]})");
    ASSERT_EQ(ok.status, 0) << ok.out;
    SaveLoadResult r = ReadSaveFile(file);
    ASSERT_TRUE(r.data) << r.error;
    EXPECT_EQ(r.data->level, 4);
    EXPECT_EQ(r.data->ownedWeapons[0], (OwnedWeapon{WeaponKey::MiniNuke, 2}));
    EXPECT_EQ(r.data->weaponsUnlockableByAd->size(), 2u);
    EXPECT_FALSE(r.data->charactersUnlockableByAd);

    // A refused input and a part of the message it must produce; the message names the field, with
    // the index for a list element.
    struct Bad {
        const char* json;
        const char* message;
    };
    // The numeric cases sit outside 32 bits: 3000000000 is above 2147483647, and 4294967296 is
    // 2^32, which would wrap to key 0 if it were cut to 32 bits instead of refused.
    for (const Bad& b : std::vector<Bad>{
             {"not json", "bad JSON on standard input"},
             {"[1, 2]", "expected a JSON object of SaveData fields"},
             {R"({"levels": 3})", "field 'levels': unknown field"},
             {R"({"level": 1.5})", "field 'level': expected a 32-bit integer"},
             {R"({"level": 3000000000})", "field 'level': expected a 32-bit integer"},
             {R"({"roomType": "Garage"})", "field 'roomType': expected one of the value names"},
             {R"({"ownedWeapons": [{"tier": 1}]})", "field 'ownedWeapons[0]': missing \"key\""},
             {R"({"ownedCharacters": "Normal"})", "field 'ownedCharacters': expected an array of names or numbers"},
             {R"({"ownedCharacters": [1.5]})", "field 'ownedCharacters[0]': expected one of the value names or a 32-bit number"},
             {R"({"ownedWeapons": [{"key": 4294967296}]})", "field 'ownedWeapons[0].key': expected a 32-bit integer"},
             {R"({"soundEnabled": 1})", "field 'soundEnabled': expected true or false"},
             {R"({"skinProgress": "lots"})", "field 'skinProgress': expected a number"},
         }) {
        SCOPED_TRACE(b.json);
        // Read again for each case, so one that does change the file fails alone and not every
        // case after it.
        std::vector<uint8_t> before = ReadBytes(file);
        ToolRun r2 = Tool("write '" + file + "'", b.json);
        EXPECT_EQ(r2.status, 1);
        EXPECT_NE(r2.out.find(b.message), std::string::npos) << r2.out;
        EXPECT_EQ(ReadBytes(file), before) << "a refused write changed the file";
    }
}

TEST(SaveTool, CheckSaysWhetherTheGameLoadsIt) {
    std::string dir = TempFolder("tool-check");
    std::string good = dir + "/good.dat", bad = dir + "/bad.dat";
    WriteBytes(good, SaveDataToBytes(FirstLaunchSaveData()));
    std::vector<uint8_t> cut = ReadBytes(good);
    // Keeps the first 100 bytes of a good save, so reading starts well and fails partway, which is
    // why the message carries an offset.
    cut.resize(100);
    WriteBytes(bad, cut);
    ToolRun g = Tool("check '" + good + "'");
    EXPECT_EQ(g.status, 0) << g.out;
    // The level is printed as a number from 1: the first launch stores 0 and check says 1.
    EXPECT_NE(g.out.find("the game would load it (level 1, 0 coins, 9 weapons, 1 characters; absent ad lists become empty)"),
              std::string::npos)
        << g.out;
    ToolRun b = Tool("check '" + bad + "'");
    EXPECT_EQ(b.status, 1);
    EXPECT_NE(b.out.find("the game would not load it: offset"), std::string::npos) << b.out;
    ToolRun m = Tool("check '" + dir + "/missing.dat'");
    EXPECT_EQ(m.status, 1);
    EXPECT_NE(m.out.find("no file"), std::string::npos) << m.out;
    ToolRun d = Tool("dump '" + bad + "'");
    EXPECT_EQ(d.status, 1);
    EXPECT_NE(d.out.find("cannot load"), std::string::npos) << d.out;
}

TEST(SaveTool, BadUsage) {
    // No command, a missing file, an unknown command and one argument too many. Wrong usage exits
    // with 2, apart from the 1 of a command that ran and failed.
    for (const char* args : {"", "dump", "frobnicate x.dat", "dump a b"}) {
        SCOPED_TRACE(args);
        ToolRun r = Tool(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find("usage: shatterhouse-save"), std::string::npos) << r.out;
    }
    // Asking for help prints the usage as well, but counts as success.
    ToolRun h = Tool("--help");
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.out.find("usage:"), std::string::npos);
    // The input is valid JSON, so the failure can only come from creating the file in a folder
    // that does not exist.
    ToolRun w = Tool("write /nonexistent-folder/x.dat", "{}");
    EXPECT_EQ(w.status, 1);
    EXPECT_NE(w.out.find("cannot create"), std::string::npos) << w.out;
}

TEST(SaveDataJson, FloatsReadBackExactly) {
    // Besides the special values, 0x4b189680 is 1e7 and 0x33d6bf95 is 1e-7, sizes where printing
    // may switch to an exponent.
    for (uint32_t bits : {0x00000000u, 0x80000000u, 0x00000001u, 0x3dcccccdu, 0x7f7fffffu, 0x7fc00000u, 0x7fc00001u,
                          0xff800000u, 0x4b189680u, 0x33d6bf95u}) {
        SCOPED_TRACE(bits);
        SaveData s;
        std::memcpy(&s.skinProgress, &bits, 4);
        // Goes through text with dump and parse, so the printed digits are tested, not just the
        // value held in memory.
        SaveData back = SaveDataFromJson(nlohmann::json::parse(SaveDataToJson(s).dump()));
        // Compares bits, because a NaN never equals itself and the two zeros compare equal.
        EXPECT_EQ(FloatBits(back.skinProgress), FloatBits(s.skinProgress));
    }
}

}  // namespace
