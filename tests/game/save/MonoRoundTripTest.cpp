// Our MS-NRBF writer and reader against Mono's BinaryFormatter (tests/mono/SaveTool.cs):
//  (a) Mono reads every file our writer writes, with the same values;
//  (b) our bytes equal Mono's for the same SaveData built by the same calls;
//  (c) our reader reads the files Mono wrote (and writes them back byte for byte).
// The cases cover what changes the record forms: absent and empty lists (shared empty arrays),
// capacity above the count (null runs of every length, stale value slots), all 45 weapons and 24
// characters, a library name that needs two-byte length prefixes, NaN / -0 / subnormal floats.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "SaveRecipe.h"
#include "game/core/SaveDataNrbf.h"
#include "game/core/SaveFile.h"

using namespace savetest;

namespace {

struct Case {
    std::string name;
    std::vector<std::string> ops;
    bool longLibrary = false;
};

std::vector<std::string> AllWeaponsAndCharacters() {
    std::vector<std::string> ops = {"level 44",       "coins 123456",         "skinRewardWeapon 44",
                                    "ownedCharacters new", "ownedWeapons new", "weaponsUnlockableByAd new",
                                    "charactersUnlockableByAd new", "recentBoughtCharacter 23", "roomType 3"};
    for (int k = 0; k < 45; ++k) {
        ops.push_back("ownedWeapons add " + std::to_string(k) + " " + std::to_string(k % 3));
        ops.push_back("weaponsUnlockableByAd add " + std::to_string(44 - k));
    }
    for (int c = 0; c < 24; ++c) {
        ops.push_back("ownedCharacters add " + std::to_string(c));
        ops.push_back("charactersUnlockableByAd add " + std::to_string(23 - c));
    }
    return ops;
}

// Random sequences of list operations, seeded, so that growth, removal and clearing mix.
std::vector<std::string> RandomOps(unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    std::vector<std::string> ops = {"level " + std::to_string(pick(1000)), "coins " + std::to_string(pick(100000)),
                                    "chestKeyCount " + std::to_string(pick(4)), "skinProgress 0x41c80000",
                                    "hapticEnabled " + std::to_string(pick(2)), "soundEnabled " + std::to_string(pick(2))};
    const char* lists[] = {"ownedCharacters", "ownedWeapons", "weaponsUnlockableByAd", "charactersUnlockableByAd"};
    int sizes[4] = {0, 0, 0, 0};
    bool present[4] = {true, true, false, false};
    ops.push_back("ownedCharacters new");
    ops.push_back("ownedWeapons new");
    for (int step = 0; step < 60; ++step) {
        int l = pick(4);
        std::string name = lists[l];
        int r = pick(20);
        if (!present[l] || r == 0) {
            if (l >= 2 && r == 0 && present[l] && pick(2)) {
                ops.push_back(name + " null");
                present[l] = false;
                sizes[l] = 0;
                continue;
            }
            std::string op = name + " new";
            if (pick(3) == 0) op.append(" ").append(std::to_string(pick(12)));
            ops.push_back(op);
            present[l] = true;
            sizes[l] = 0;
        } else if (r < 14) {
            int limit = (l == 0 || l == 3) ? 24 : 45;
            std::string item = std::to_string(pick(limit));
            if (l == 1) item += " " + std::to_string(pick(3));
            ops.push_back(name + " add " + item);
            ++sizes[l];
        } else if (r < 18 && sizes[l] > 0) {
            ops.push_back(name + " removeat " + std::to_string(pick(sizes[l])));
            --sizes[l];
        } else if (r == 18) {
            ops.push_back(name + " clear");
            sizes[l] = 0;
        }
    }
    return ops;
}

// Values the format allows that the game cannot use as they stand: the reader keeps them, the game
// repairs them at load (see StoredValuesLoadRepairedAndRoundTripThroughTheTool).
std::vector<Case> StoredValueCases() {
    return {
        {"unknown_enumeration_values",
         {"ownedCharacters new", "ownedCharacters add 0", "ownedCharacters add 24", "ownedCharacters add -7",
          "ownedWeapons new", "ownedWeapons add 6 1", "ownedWeapons add 45 0", "ownedWeapons add 2147483647 2",
          "weaponsUnlockableByAd new", "weaponsUnlockableByAd add 1000", "weaponsUnlockableByAd add 3",
          "charactersUnlockableByAd new", "charactersUnlockableByAd add -2147483648", "roomType 4",
          "skinRewardWeapon 99", "recentBoughtCharacter 31"}},
        {"null_lists", {"ownedCharacters null", "ownedWeapons null", "weaponsUnlockableByAd null", "level 4"}},
        {"null_weapon_slots",
         {"ownedCharacters new", "ownedWeapons new", "ownedWeapons addnull", "ownedWeapons add 4 1",
          "ownedWeapons addnull", "ownedWeapons addnull", "ownedWeapons add 12 2", "ownedWeapons addnull"}},
        {"extreme_integers",
         {"ownedCharacters new", "ownedWeapons new", "ownedWeapons add 6 2147483647", "ownedWeapons add 5 -4",
          "level 2147483647", "chestKeyCount 5", "coins -2147483648", "roomIndex 2147483647",
          "weaponsPurchasedByCoins -1", "charactersPurchasedByCoins 2147483647"}},
        {"negative_level_and_keys", {"ownedCharacters new", "ownedWeapons new", "level -5", "chestKeyCount -2147483648"}},
        {"nan_and_negative_zero",
         {"ownedCharacters new", "ownedWeapons new", "interstitialCounter 0x7fc00000", "skinProgress 0x80000000"}},
        {"nan_progress_negative_zero_counter",
         {"ownedCharacters new", "ownedWeapons new", "interstitialCounter 0x80000000", "skinProgress 0xffc00001"}},
    };
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // First launch as the game creates it (a skin-fill weapon drawn).
    SaveData first = FirstLaunchSaveData([](const SaveData&) { return WeaponKey::Grenade; });
    cases.push_back({"first_launch", RecipeOf(first)});
    // Absent ad lists with empty owned lists; and the owned lists empty but grown before.
    cases.push_back({"absent_lists", {"ownedCharacters new", "ownedWeapons new", "level 3"}});
    // Empty lists: List<T>() shares one static empty array per element type.
    cases.push_back({"empty_lists",
                     {"ownedCharacters new", "ownedWeapons new", "weaponsUnlockableByAd new", "charactersUnlockableByAd new"}});
    cases.push_back({"empty_lists_capacity_zero",
                     {"ownedCharacters new 0", "ownedWeapons new 0", "weaponsUnlockableByAd new 0",
                      "charactersUnlockableByAd new"}});
    cases.push_back({"empty_lists_after_clear",
                     {"ownedCharacters new", "ownedCharacters add 3", "ownedCharacters clear", "ownedWeapons new",
                      "ownedWeapons add 4 1", "ownedWeapons clear", "weaponsUnlockableByAd new",
                      "weaponsUnlockableByAd add 7", "weaponsUnlockableByAd removeat 0", "charactersUnlockableByAd new"}});
    // Capacity above the count: one null, two, a short run, a long run (ObjectNullMultiple).
    cases.push_back({"capacity_one_null",
                     {"ownedCharacters new", "ownedCharacters add 1", "ownedWeapons new", "ownedWeapons add 1 0",
                      "ownedWeapons add 2 1", "ownedWeapons add 3 2"}});
    cases.push_back({"capacity_two_nulls",
                     {"ownedCharacters new", "ownedWeapons new", "ownedWeapons add 1 0", "ownedWeapons add 2 0"}});
    cases.push_back({"capacity_short_run",
                     {"ownedCharacters new 10", "ownedCharacters add 5", "ownedWeapons new 200",
                      "ownedWeapons add 44 2", "ownedWeapons add 43 1", "ownedWeapons add 12 0"}});
    cases.push_back({"capacity_long_run",
                     {"ownedCharacters new", "ownedWeapons new 600", "ownedWeapons add 1 0",
                      "weaponsUnlockableByAd new 300", "weaponsUnlockableByAd add 9"}});
    cases.push_back({"capacity_run_of_255_and_256",
                     {"ownedCharacters new", "ownedWeapons new 256", "ownedWeapons add 1 0", "charactersUnlockableByAd new",
                      "ownedWeapons removeat 0", "weaponsUnlockableByAd new 257"}});
    // Removals leave stale values in the slots of value lists (List<T> does not clear them).
    cases.push_back({"stale_slots",
                     {"ownedCharacters new", "ownedCharacters add 1", "ownedCharacters add 2", "ownedCharacters add 3",
                      "ownedCharacters add 4", "ownedCharacters add 5", "ownedCharacters removeat 0",
                      "ownedCharacters removeat 3", "ownedWeapons new", "ownedWeapons add 5 0", "ownedWeapons add 6 0",
                      "ownedWeapons removeat 0", "weaponsUnlockableByAd new", "weaponsUnlockableByAd add 20",
                      "weaponsUnlockableByAd add 21", "weaponsUnlockableByAd clear"}});
    cases.push_back({"all_weapons_and_characters", AllWeaponsAndCharacters()});
    cases.push_back({"long_library_all", AllWeaponsAndCharacters(), true});
    cases.push_back({"long_library_first_launch", RecipeOf(first), true});
    // Floats: NaNs (quiet, payload, signalling), -0, subnormals, infinities.
    cases.push_back({"floats_nan",
                     {"ownedCharacters new", "ownedWeapons new", "interstitialCounter 0x7fc00000", "skinProgress 0xffc12345"}});
    cases.push_back({"floats_signalling_nan",
                     {"ownedCharacters new", "ownedWeapons new", "interstitialCounter 0x7f800001", "skinProgress 0x7fbfffff"}});
    cases.push_back({"floats_negative_zero",
                     {"ownedCharacters new", "ownedWeapons new", "interstitialCounter 0x80000000", "skinProgress 0x80000000"}});
    cases.push_back({"floats_subnormal",
                     {"ownedCharacters new", "ownedWeapons new", "interstitialCounter 0x00000001", "skinProgress 0x807fffff"}});
    cases.push_back({"floats_infinite",
                     {"ownedCharacters new", "ownedWeapons new", "interstitialCounter 0x7f800000", "skinProgress 0xff800000"}});
    // Extreme integers and the last value of each enumeration.
    cases.push_back({"extremes",
                     {"ownedCharacters new", "ownedCharacters add 23", "ownedWeapons new", "ownedWeapons add 44 2147483647",
                      "level 2147483647", "roomIndex -2147483648", "coins -1", "chestKeyCount 3", "roomType 3",
                      "skinRewardWeapon 44", "recentBoughtCharacter 23", "weaponsPurchasedByCoins 2147483647",
                      "charactersPurchasedByCoins -2147483648", "replaceCharacterSkin 1", "hapticEnabled 1",
                      "soundEnabled 1"}});
    for (const Case& c : StoredValueCases()) cases.push_back(c);
    for (unsigned seed = 1; seed <= 12; ++seed)
        cases.push_back({"random_" + std::to_string(seed), RandomOps(seed), seed % 4 == 0});
    return cases;
}

// All Mono work is done once: Mono writes every case, we write every case, Mono reads ours.
class MonoRoundTrip : public ::testing::Test {
protected:
    struct Result {
        Case c;
        SaveData ours;
        std::vector<uint8_t> ourBytes;
        std::string ourFile, monoFile;
    };
    static inline std::vector<Result> results;
    static inline std::map<std::string, std::string> monoDumps;
    static inline std::string setupError;
    static inline std::string folder;

    static void SetUpTestSuite() {
        std::string dir = folder = TempFolder("mono");
        std::vector<std::pair<std::string, std::vector<std::string>>> jobs[2];
        std::vector<std::string> ours[2];
        for (Case& c : Cases()) {
            Result r{c, BuildFromRecipe(c.ops), {}, dir + "/" + c.name + ".ours.dat", dir + "/" + c.name + ".mono.dat"};
            r.ourBytes = SaveDataToBytes(r.ours, c.longLibrary ? Mono::LongLibrary() : kGameLibrary);
            WriteBytes(r.ourFile, r.ourBytes);
            jobs[c.longLibrary].push_back({r.monoFile, c.ops});
            ours[c.longLibrary].push_back(r.ourFile);
            results.push_back(std::move(r));
        }
        for (int lib = 0; lib < 2; ++lib) {
            if (!Mono::Write(lib == 1, jobs[lib], &setupError)) return;
            if (!Mono::Read(lib == 1, ours[lib], &monoDumps, &setupError)) return;
        }
    }

    static void TearDownTestSuite() { std::filesystem::remove_all(std::filesystem::path(folder).parent_path()); }
};

TEST_F(MonoRoundTrip, MonoIsAvailable) { ASSERT_EQ(setupError, ""); }

// (a) Mono reads our files back to the same values.
TEST_F(MonoRoundTrip, MonoReadsOurFiles) {
    ASSERT_EQ(setupError, "");
    for (auto& r : results) {
        SCOPED_TRACE(r.c.name);
        ASSERT_TRUE(monoDumps.count(r.ourFile)) << "no dump from Mono";
        EXPECT_EQ(monoDumps[r.ourFile], Dump(r.ours));
    }
}

// (b) Our bytes are Mono's bytes.
TEST_F(MonoRoundTrip, OurBytesAreMonos) {
    ASSERT_EQ(setupError, "");
    for (auto& r : results) {
        SCOPED_TRACE(r.c.name);
        std::vector<uint8_t> mono = ReadBytes(r.monoFile);
        ASSERT_FALSE(mono.empty());
        EXPECT_TRUE(r.ourBytes == mono) << FirstDifference(r.ourBytes, mono);
    }
}

// (c) We read Mono's files to the same values, and write them back unchanged.
TEST_F(MonoRoundTrip, WeReadMonosFiles) {
    ASSERT_EQ(setupError, "");
    for (auto& r : results) {
        SCOPED_TRACE(r.c.name);
        std::vector<uint8_t> mono = ReadBytes(r.monoFile);
        SaveData read;
        try {
            read = SaveDataFromBytes(mono);
        } catch (const SaveDataError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        EXPECT_EQ(Dump(read), Dump(r.ours));
        std::vector<uint8_t> again = SaveDataToBytes(read, r.c.longLibrary ? Mono::LongLibrary() : kGameLibrary);
        EXPECT_TRUE(again == mono) << FirstDifference(again, mono);
    }
}

// The reader ignores the recorded library: a long-named file read and rewritten under the game's
// library name gives the values of the same case in the game's library.
TEST_F(MonoRoundTrip, ReaderIgnoresLibraryName) {
    ASSERT_EQ(setupError, "");
    for (auto& r : results) {
        if (!r.c.longLibrary) continue;
        SCOPED_TRACE(r.c.name);
        SaveData read = SaveDataFromBytes(ReadBytes(r.monoFile));
        EXPECT_EQ(Dump(read), Dump(r.ours));
        EXPECT_TRUE(SaveDataToBytes(read) == SaveDataToBytes(r.ours));
    }
}

// Length prefixes of two bytes really occur in the long-named files (type names of 128+ bytes).
TEST_F(MonoRoundTrip, LongLibraryNeedsTwoByteLengths) {
    std::string listName = "System.Collections.Generic.List`1[[CharacterKey, " + Mono::LongLibrary() + "]]";
    ASSERT_GE(listName.size(), 128u);
    SaveData s = BuildFromRecipe({"ownedCharacters new", "ownedWeapons new"});
    std::vector<uint8_t> bytes = SaveDataToBytes(s, Mono::LongLibrary());
    std::string text(bytes.begin(), bytes.end());
    size_t at = text.find(listName);
    ASSERT_NE(at, std::string::npos);
    ASSERT_GE(at, 2u);
    EXPECT_EQ(uint8_t(text[at - 2]), uint8_t(0x80 | (listName.size() & 0x7f)));
    EXPECT_EQ(uint8_t(text[at - 1]), uint8_t(listName.size() >> 7));
}

// Streams Mono writes with values the game cannot use as they stand: each loads without being put
// aside, the load repairs it for play, and the file the save tool writes back from its own dump
// reads in Mono with the same values.
TEST_F(MonoRoundTrip, StoredValuesLoadRepairedAndRoundTripThroughTheTool) {
    ASSERT_EQ(setupError, "");
    struct Expect {
        std::function<void(const SaveData&)> repaired;
    };
    const std::map<std::string, Expect> expectations = {
        {"unknown_enumeration_values",
         {[](const SaveData& s) {
             // Unknown keys stay in the record (and the file); the lists that use them skip them.
             EXPECT_EQ(int32_t(s.ownedCharacters[1]), 24);
             EXPECT_EQ(int32_t(s.ownedWeapons[1].key), 45);
             EXPECT_EQ(int32_t(s.roomType), 4);
             EXPECT_EQ(int32_t(s.skinRewardWeapon), 99);
         }}},
        {"null_lists",
         {[](const SaveData& s) {
             EXPECT_EQ(s.ownedCharacters, (eng::NetList<CharacterKey>{CharacterKey::Normal}));
             std::vector<OwnedWeapon> nine = FirstLaunchWeapons();
             EXPECT_TRUE(std::equal(s.ownedWeapons.begin(), s.ownedWeapons.end(), nine.begin(), nine.end()));
             ASSERT_TRUE(s.weaponsUnlockableByAd.has_value());
             EXPECT_TRUE(s.weaponsUnlockableByAd->empty());
         }}},
        {"null_weapon_slots",
         {[](const SaveData& s) {
             EXPECT_EQ(s.ownedWeapons, (eng::NetList<OwnedWeapon>{{WeaponKey::Bomb, 1}, {WeaponKey::Grenade, 2}}));
         }}},
        {"extreme_integers",
         {[](const SaveData& s) {
             EXPECT_EQ(s.level, 2147483647) << "kept";
             EXPECT_EQ(s.chestKeyCount, 3);
             EXPECT_EQ(s.ownedWeapons[0].tier, 2);
             EXPECT_EQ(s.ownedWeapons[1].tier, 0);
             EXPECT_EQ(s.coins, -2147483647 - 1);
         }}},
        {"negative_level_and_keys",
         {[](const SaveData& s) {
             EXPECT_EQ(s.level, 0);
             EXPECT_EQ(s.chestKeyCount, 0);
         }}},
        {"nan_and_negative_zero",
         {[](const SaveData& s) {
             EXPECT_EQ(FloatBits(s.interstitialCounter), "0x00000000");
             EXPECT_EQ(FloatBits(s.skinProgress), "0x80000000") << "-0 is a number and stays";
         }}},
        {"nan_progress_negative_zero_counter",
         {[](const SaveData& s) {
             EXPECT_EQ(FloatBits(s.interstitialCounter), "0x80000000");
             EXPECT_EQ(FloatBits(s.skinProgress), "0x00000000");
         }}},
    };
    // Dumps compared by value: the tool's JSON rebuilds lists by adding their elements, so their
    // capacities and counters are those of a list built that way.
    auto values = [](std::string dump) {
        std::string out;
        std::istringstream in(dump);
        for (std::string line; std::getline(in, line);) {
            size_t items = line.find("items=[");
            size_t size = line.find(" size=");
            if (items != std::string::npos && size != std::string::npos) {
                int n = std::stoi(line.substr(size + 6));
                std::string all = line.substr(items + 7, line.size() - items - 8);
                std::vector<std::string> slots;
                std::istringstream parts(all);
                for (std::string p; std::getline(parts, p, ',');) slots.push_back(p);
                slots.resize(size_t(n));
                line = line.substr(0, line.find(' ')) + " [";
                for (size_t i = 0; i < slots.size(); ++i) line += (i ? "," : "") + slots[i];
                line += "]";
            }
            out += line + "\n";
        }
        return out;
    };
    std::vector<std::string> rewritten;
    std::map<std::string, std::string> originalDumps;
    for (const Case& c : StoredValueCases()) {
        SCOPED_TRACE(c.name);
        auto r = std::find_if(results.begin(), results.end(), [&](const Result& x) { return x.c.name == c.name; });
        ASSERT_NE(r, results.end());
        ASSERT_EQ(expectations.count(c.name), 1u);
        // As the game loads it: from a data folder of its own, nothing put aside.
        const std::string dataDir = folder + "/load-" + c.name;
        std::filesystem::create_directories(dataDir);
        std::filesystem::copy_file(r->monoFile, SaveFilePath(dataDir));
        SaveData loaded = LoadOrCreateSave(SaveFilePath(dataDir));
        int files = 0;
        for (auto& e : std::filesystem::directory_iterator(dataDir)) files += e.is_regular_file();
        EXPECT_EQ(files, 1) << "the save was put aside or rewritten";
        EXPECT_TRUE(ReadBytes(SaveFilePath(dataDir)) == ReadBytes(r->monoFile)) << "loading changes nothing on disk";
        EXPECT_FALSE(loaded.nulls.Any());
        expectations.at(c.name).repaired(loaded);

        // dump | write through the tool gives a stream Mono reads to the same values.
        const std::string back = folder + "/" + c.name + ".tool.dat";
        std::string out;
        const std::string cmd = std::string("'") + SH_SAVETOOL + "' dump '" + r->monoFile + "' | '" + SH_SAVETOOL +
                                "' write '" + back + "'";
        ASSERT_EQ(RunCommand(cmd, &out), 0) << out;
        EXPECT_EQ(Dump(SaveDataFromBytes(ReadBytes(back))), Dump(BuildFromRecipe(RecipeOf(r->ours))));
        rewritten.push_back(back);
    }
    std::map<std::string, std::string> dumps;
    ASSERT_TRUE(Mono::Read(false, rewritten, &dumps, &setupError)) << setupError;
    for (const Case& c : StoredValueCases()) {
        SCOPED_TRACE(c.name);
        const std::string back = folder + "/" + c.name + ".tool.dat";
        const std::string monoOfOriginal = monoDumps.count(folder + "/" + c.name + ".ours.dat")
                                               ? monoDumps[folder + "/" + c.name + ".ours.dat"]
                                               : std::string();
        ASSERT_FALSE(monoOfOriginal.empty());
        EXPECT_EQ(values(dumps[back]), values(monoOfOriginal));
    }
}

}  // namespace
