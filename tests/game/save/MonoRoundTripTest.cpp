// Our MS-NRBF writer and reader against Mono's BinaryFormatter (tests/mono/SaveTool.cs):
//  (a) Mono reads every file our writer writes, with the same values;
//  (b) our bytes equal Mono's for the same SaveData built by the same calls;
//  (c) our reader reads the files Mono wrote (and writes them back byte for byte).
// The cases cover what changes the record forms: absent and empty lists (shared empty arrays),
// capacity above the count (null runs of every length, stale value slots), all 45 weapons and 24
// characters, a library name that needs two-byte length prefixes, NaN / -0 / subnormal floats.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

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

// Streams Mono writes that our SaveData refuses, with clear reasons.
TEST(MonoStreams, NullOwnedListIsRefused) {
    std::string dir = TempFolder("mono-null");
    std::string file = dir + "/null-owned.dat";
    std::string error;
    ASSERT_TRUE(Mono::Write(false, {{file, {"ownedWeapons new", "level 2"}}}, &error)) << error;
    try {
        SaveDataFromBytes(ReadBytes(file));
        FAIL() << "a null ownedCharacters was accepted";
    } catch (const SaveDataError& e) {
        EXPECT_EQ(e.kind, SaveDataError::Kind::BadMember);
        EXPECT_STREQ(e.what(), "SaveData.ownedCharacters: is null");
    }
}

}  // namespace
