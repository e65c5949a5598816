// The save file with its mends: first-launch content, repairs of absent lists, the
// Deserialize sequence, atomic writes and the quarantine of a save that does not load.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "SaveRecipe.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/files/Files.h"
#include "engine/files/NrbfWriter.h"
#include "game/core/SaveDataNrbf.h"
#include "game/core/SaveFile.h"

using namespace savetest;
namespace fs = std::filesystem;

namespace {

// Records the trace events of a test.
class TraceRecorder {
public:
    // The listener is this object's own address, so a recorder must stay where it was built until
    // its destructor clears the registration. Events sent before it is built are not seen, which
    // is why tests build it just ahead of the call they examine.
    TraceRecorder() { eng::Trace::SetListener(&TraceRecorder::On, this); }
    ~TraceRecorder() { eng::Trace::SetListener(nullptr, nullptr); }
    // Filters on the "ev" field and keeps the order of arrival, so index 0 is the earliest event
    // of that name. With no match the result is empty, which tests use to show that something did
    // not happen.
    std::vector<nlohmann::json> Named(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (auto& e : events)
            if (e["ev"] == name) out.push_back(e);
        return out;
    }

private:
    std::vector<nlohmann::json> events;
    // Static because the listener is a plain function with a separate self pointer. The event is
    // copied, so it can still be inspected once the traced call has returned.
    static void On(void* self, const nlohmann::json& e) { static_cast<TraceRecorder*>(self)->events.push_back(e); }
};

// Compared index by index in FirstLaunchContent, so the order counts as well as the set.
const std::vector<WeaponKey> kFirstWeapons = {WeaponKey::Anvil, WeaponKey::Ball,     WeaponKey::Bomb,
                                              WeaponKey::Boot,  WeaponKey::Brick,    WeaponKey::Clock,
                                              WeaponKey::CRT,   WeaponKey::Dynamite, WeaponKey::Fireworks};

// A stand-in for PickWeaponReward(SkinFillReward): the first of some skin-fill weapons not owned.
std::optional<WeaponKey> PickSkinFill(const SaveData& s) {
    // The order decides the result: a save that owns none of the three gets Anvil, one that owns
    // Anvil gets Grenade.
    for (WeaponKey k : {WeaponKey::Anvil, WeaponKey::Grenade, WeaponKey::MiniNuke}) {
        bool owned = false;
        for (auto& w : s.ownedWeapons) owned = owned || w.key == k;
        if (!owned) return k;
    }
    // Reached when all three candidates are owned. FirstLaunchWithoutADrawKeepsNokia covers what
    // the caller then does with an empty answer.
    return std::nullopt;
}

// Sorted because directory iteration has no fixed order. Comparing the whole listing also exposes
// leftover temporary files.
std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> n;
    for (auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
}

TEST(SaveFile, PathIsTheFolderAndSaveDataDat) {
    EXPECT_EQ(SaveFilePath("/data/folder"), "/data/folder/SaveData.dat");
}

TEST(SaveFile, FirstLaunchContent) {
    SaveData s = FirstLaunchSaveData(PickSkinFill);
    EXPECT_EQ(s.level, 0);
    EXPECT_EQ(s.coins, 0);
    EXPECT_EQ(s.chestKeyCount, 0);
    EXPECT_EQ(s.skinProgress, 0.0f);
    EXPECT_EQ(s.roomType, RoomType::Bedroom);
    ASSERT_EQ(s.ownedCharacters.size(), 1u);
    EXPECT_EQ(s.ownedCharacters[0], CharacterKey::Normal);
    ASSERT_EQ(s.ownedWeapons.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(s.ownedWeapons[i].key, kFirstWeapons[i]);
        EXPECT_EQ(s.ownedWeapons[i].tier, 0);
    }
    // The draw sees the nine weapons already owned and so skips Anvil.
    EXPECT_EQ(s.skinRewardWeapon, WeaponKey::Grenade);
    EXPECT_TRUE(s.hapticEnabled);
    EXPECT_TRUE(s.soundEnabled);
    EXPECT_FALSE(s.replaceCharacterSkin);
    // These two lists are optionals, so false means the list is absent, not that it is empty. The
    // repair on loading is what turns absent into empty.
    EXPECT_FALSE(s.weaponsUnlockableByAd);
    EXPECT_FALSE(s.charactersUnlockableByAd);
    // Built by adding one at a time, as List<T> grows: capacities 4 and 16.
    EXPECT_EQ(s.ownedCharacters.Capacity(), 4);
    // The ninth item is what forces the last doubling: 4 slots, then 8, then 16. The version goes
    // up once for each add, hence 9.
    EXPECT_EQ(s.ownedWeapons.Capacity(), 16);
    EXPECT_EQ(s.ownedWeapons.Version(), 9);
}

TEST(SaveFile, FirstLaunchWithoutADrawKeepsNokia) {
    // Having no draw at all and having a draw that returns nothing must end the same way, with the
    // default reward left in place.
    EXPECT_EQ(FirstLaunchSaveData().skinRewardWeapon, WeaponKey::Nokia);
    EXPECT_EQ(FirstLaunchSaveData([](const SaveData&) { return std::nullopt; }).skinRewardWeapon, WeaponKey::Nokia);
}

TEST(SaveFile, FreshInstallWritesTheFileAndRepairsOnRead) {
    std::string dir = TempFolder("fresh");
    std::string path = SaveFilePath(dir);
    TraceRecorder trace;
    // The folder was just emptied, so this load takes the path for a missing file: build the first
    // record, write it, then repair the copy handed back.
    SaveData s = LoadOrCreateSave(path, PickSkinFill);
    // The file holds the first-launch record, ad lists absent (Deserialize 2f).
    SaveLoadResult onDisk = ReadSaveFile(path);
    ASSERT_TRUE(onDisk.data) << onDisk.error;
    // The file equals the record before RepairSaveData, which shows that writing comes before
    // repairing. Swapping the two steps would store empty lists where absent ones are expected.
    EXPECT_EQ(*onDisk.data, FirstLaunchSaveData(PickSkinFill));
    EXPECT_FALSE(onDisk.data->weaponsUnlockableByAd);
    EXPECT_FALSE(onDisk.data->charactersUnlockableByAd);
    // What the game holds: the same record, the absent lists now empty lists.
    ASSERT_TRUE(s.weaponsUnlockableByAd);
    ASSERT_TRUE(s.charactersUnlockableByAd);
    EXPECT_TRUE(s.weaponsUnlockableByAd->empty());
    EXPECT_TRUE(s.charactersUnlockableByAd->empty());
    EXPECT_EQ(s.ownedWeapons, onDisk.data->ownedWeapons);
    EXPECT_EQ(s.skinRewardWeapon, WeaponKey::Grenade);
    // Exactly one write: filling in the absent lists must not cause a second one.
    auto written = trace.Named("save_written");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]["level"], 0);
    EXPECT_TRUE(trace.Named("save_quarantined").empty());
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"SaveData.dat"});
}

TEST(SaveFile, ExistingFileIsReadNotRewritten) {
    std::string dir = TempFolder("existing");
    std::string path = SaveFilePath(dir);
    SaveData saved = FirstLaunchSaveData();
    saved.level = 12;
    saved.coins = 4321;
    // One list is present with an item and the other is left absent, so a single load covers both
    // keeping and repairing.
    saved.weaponsUnlockableByAd.emplace();
    saved.weaponsUnlockableByAd->Add(WeaponKey::Cake);
    ASSERT_TRUE(WriteSave(path, saved));
    // Taken before the load to compare against afterwards. The recorder starts only after the
    // WriteSave above, so that write does not count as one made by loading.
    std::vector<uint8_t> before = ReadBytes(path);
    TraceRecorder trace;
    SaveData s = LoadOrCreateSave(path, PickSkinFill);
    EXPECT_EQ(s.level, 12);
    EXPECT_EQ(s.coins, 4321);
    EXPECT_EQ(s.weaponsUnlockableByAd->size(), 1u);
    ASSERT_TRUE(s.charactersUnlockableByAd);  // absent in the file, repaired
    EXPECT_TRUE(s.charactersUnlockableByAd->empty());
    // The repaired list lives in memory only; the bytes on disk stay as they were.
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(trace.Named("save_written").empty());
}

TEST(SaveFile, RepairsAbsentListsOfOlderFilesWithoutTheMembers) {
    // An older SaveData class had no ad lists at all: the members are missing, not null.
    SaveData s = FirstLaunchSaveData();
    s.level = 7;
    auto g = SaveDataToGraph(s);
    const eng::nrbf::ClassInfo* full = g->root->cls;
    // The copy keeps everything else the class info holds, and only the two member lists are
    // rebuilt below.
    eng::nrbf::ClassInfo* older = g->NewClass();
    *older = *full;
    older->memberNames.clear();
    older->memberTypes.clear();
    std::vector<eng::nrbf::Value> values;
    // Names, types and values are matched by index, so a dropped member has to be left out of all
    // three or the later ones would shift against each other.
    for (size_t i = 0; i < full->memberNames.size(); ++i) {
        if (full->memberNames[i] == "weaponsUnlockableByAd" || full->memberNames[i] == "charactersUnlockableByAd") continue;
        older->memberNames.push_back(full->memberNames[i]);
        older->memberTypes.push_back(full->memberTypes[i]);
        values.push_back(g->root->members[i]);
    }
    // Class and members are replaced together, so that the instance has one value for each member
    // its class declares.
    g->root->cls = older;
    g->root->members = values;
    std::string dir = TempFolder("older");
    std::string path = SaveFilePath(dir);
    WriteBytes(path, eng::nrbf::Writer::Write(*g));
    SaveData read = LoadOrCreateSave(path);
    EXPECT_EQ(read.level, 7);
    ASSERT_TRUE(read.weaponsUnlockableByAd && read.charactersUnlockableByAd);
    EXPECT_TRUE(read.weaponsUnlockableByAd->empty() && read.charactersUnlockableByAd->empty());
}

TEST(SaveFile, RepairLeavesPresentListsAlone) {
    SaveData s;
    s.weaponsUnlockableByAd.emplace();
    s.weaponsUnlockableByAd->Add(WeaponKey::Pot);
    // Calls the repair directly on a default save, with no file involved: the Pot entry must
    // survive while the absent list becomes an empty one.
    RepairSaveData(s);
    EXPECT_EQ(s.weaponsUnlockableByAd->size(), 1u);
    ASSERT_TRUE(s.charactersUnlockableByAd);
    EXPECT_TRUE(s.charactersUnlockableByAd->empty());
}

TEST(SaveFile, WriteSaveIsAtomicAndTraced) {
    std::string dir = TempFolder("write");
    std::string path = SaveFilePath(dir);
    TraceRecorder trace;
    SaveData s = FirstLaunchSaveData();
    for (int level = 1; level <= 5; ++level) {
        s.level = level;
        // The third argument is true for levels 2 and 4 and false for 1, 3 and 5, so both settings
        // have to succeed and be traced.
        ASSERT_TRUE(WriteSave(path, s, level % 2 == 0));
    }
    EXPECT_EQ(ReadSaveFile(path).data->level, 5);
    auto written = trace.Named("save_written");
    ASSERT_EQ(written.size(), 5u);
    EXPECT_EQ(written.back()["level"], 5);
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"SaveData.dat"});
    EXPECT_EQ(ReadBytes(path), SaveDataToBytes(s));
    // An unwritable place: false, nothing thrown.
    EXPECT_FALSE(WriteSave(dir + "/no/such/folder/SaveData.dat", s));
}

// A save that does not load is moved aside byte for byte, the game starts from defaults, and one
// log line and a trace event say where the old file went.
void ExpectQuarantine(const std::string& name, const std::vector<uint8_t>& content, const std::string& reason) {
    SCOPED_TRACE(name);
    std::string dir = TempFolder("quarantine-" + name);
    std::string path = SaveFilePath(dir);
    WriteBytes(path, content);
    // The log is put beside the folder, not in it, because the files in the folder are counted
    // below. TempFolder does not clear that place, so a log from an earlier run is removed first.
    std::string logPath = dir + "/../" + name + ".log";
    fs::remove(logPath);
    eng::Log::OpenFile(logPath);
    TraceRecorder trace;
    SaveData s = LoadOrCreateSave(path, PickSkinFill);
    // Points the log at another file, so that the line count below covers the load alone.
    eng::Log::OpenFile(dir + "/../after.log");

    SaveData expected = FirstLaunchSaveData(PickSkinFill);
    // LoadOrCreateSave returns a repaired save, so the expected one needs the same repair before
    // the two can be equal.
    RepairSaveData(expected);
    EXPECT_EQ(s, expected);
    auto q = trace.Named("save_quarantined");
    ASSERT_EQ(q.size(), 1u);
    std::string aside = q[0]["path"];
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of the name is left open.
    EXPECT_EQ(aside.rfind(path + ".corrupt-", 0), 0u) << aside;
    EXPECT_EQ(ReadBytes(aside), content) << "the quarantined file changed";
    // A fresh save was written in its place.
    SaveLoadResult now = ReadSaveFile(path);
    ASSERT_TRUE(now.data) << now.error;
    EXPECT_EQ(now.data->level, 0);
    // The fresh save and the one put aside, with nothing else left over.
    EXPECT_EQ(FilesIn(dir).size(), 2u);
    std::ifstream log(logPath);
    std::string line, all;
    int lines = 0;
    while (std::getline(log, line)) {
        all += line + "\n";
        ++lines;
    }
    EXPECT_EQ(lines, 1) << all;
    EXPECT_NE(all.find("kept aside as '" + aside + "'"), std::string::npos) << all;
    EXPECT_NE(all.find(reason), std::string::npos) << all;
}

TEST(SaveFile, QuarantinesGarbage) {
    // The reason has to name the header here, whereas an empty file is reported as truncated.
    ExpectQuarantine("garbage", {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'},
                     "does not start with a serialization header");
}

TEST(SaveFile, QuarantinesATruncatedSave) {
    // Half of a valid save still begins correctly, so the failure comes from running out of bytes
    // and not from the header.
    std::vector<uint8_t> bytes = SaveDataToBytes(FirstLaunchSaveData());
    bytes.resize(bytes.size() / 2);
    ExpectQuarantine("truncated", bytes, "truncated");
}

// An empty file exists, so it counts as a save that does not load and is put aside, unlike a
// missing file.
TEST(SaveFile, QuarantinesAnEmptyFile) { ExpectQuarantine("empty", {}, "truncated"); }

TEST(SaveFile, QuarantinesARootThatIsNotSaveData) {
    // The stream is well formed and names the game's library, so reading gets as far as the root,
    // and the reason must give the class found there.
    eng::nrbf::Graph g;
    eng::nrbf::ClassInfo* c = g.NewClass();
    c->name = "DebugSaveData";
    c->library = kGameLibrary;
    c->memberNames = {"roomIndex"};
    c->memberTypes = {eng::nrbf::TypeSpec::Primitive(eng::nrbf::Prim::Int32)};
    g.root = g.NewInstance(c);
    g.root->members[0] = eng::nrbf::Value::Int32(3);
    ExpectQuarantine("other-root", eng::nrbf::Writer::Write(g),
                     "the root object is an object of class 'DebugSaveData', not a SaveData");
}

// A value a later version names (a new weapon) is no reason to lose the save: it loads as stored.
TEST(SaveFile, ASaveWithAnEnumerationValueOfALaterVersionLoads) {
    std::string dir = TempFolder("later-enum");
    SaveData s = FirstLaunchSaveData();
    // The casts make keys by number, and the checks below compare them as integers, because the
    // point is that the stored number comes back unchanged.
    s.skinRewardWeapon = WeaponKey(45);
    s.ownedWeapons.Add(OwnedWeapon{WeaponKey(46), 1});
    WriteSave(SaveFilePath(dir), s);
    TraceRecorder trace;
    SaveData loaded = LoadOrCreateSave(SaveFilePath(dir), PickSkinFill);
    EXPECT_TRUE(trace.Named("save_quarantined").empty());
    EXPECT_EQ(int32_t(loaded.skinRewardWeapon), 45);
    ASSERT_EQ(loaded.ownedWeapons.size(), 10u);
    EXPECT_EQ(int32_t(loaded.ownedWeapons[9].key), 46);
    EXPECT_EQ(FilesIn(dir).size(), 1u);
}

// What cannot be a save is refused before a byte is read (a link to /dev/zero would never end), and
// put aside like any unreadable save: the link itself, the folder, the pipe, the oversized file.
TEST(SaveFile, QuarantinesWhatIsNotASaveFileWithoutReadingIt) {
    // make puts the unusual object at the save path, and reason is a part of the error text that
    // reading it must give.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "is not a regular file"},
        {"folder", [](const std::string& p) { fs::create_directory(p); }, "is not a regular file"},
        {"pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is not a regular file"},
        {"larger than any save",
         [](const std::string& p) {
             // A valid save padded with zeros to one byte over the limit, so its size is what the
             // refusal has to name.
             std::vector<uint8_t> big = SaveDataToBytes(FirstLaunchSaveData());
             big.resize(kMaxSaveFileBytes + 1, 0);
             WriteBytes(p, big);
         },
         "holds more than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer difference gives the index of the case, 0 to 3. The names hold spaces and
        // slashes and would not do as folder names.
        std::string dir = TempFolder(std::string("not-a-save-") + std::to_string(&c - cases));
        std::string path = SaveFilePath(dir);
        c.make(path);
        // Read directly first, to show that the refusal is not reported as a missing file, which
        // would lead to a first launch with nothing put aside.
        SaveLoadResult r = ReadSaveFile(path);
        EXPECT_FALSE(r.data);
        EXPECT_FALSE(r.missing);
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        TraceRecorder trace;
        SaveData s = LoadOrCreateSave(path, PickSkinFill);
        SaveData expected = FirstLaunchSaveData(PickSkinFill);
        RepairSaveData(expected);
        EXPECT_EQ(s, expected);
        auto q = trace.Named("save_quarantined");
        ASSERT_EQ(q.size(), 1u);
        std::string aside = q[0]["path"];
        EXPECT_EQ(aside.rfind(path + ".corrupt-", 0), 0u) << aside;
        // symlink_status looks at the link itself without following it, so the check holds for the
        // moved link whatever it points to.
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside))) << "put aside, not deleted";
        SaveLoadResult now = ReadSaveFile(path);
        EXPECT_TRUE(now.data) << "a fresh save stands in its place: " << now.error;
    }
    // Only the link may be moved, never the device behind it.
    EXPECT_TRUE(fs::exists("/dev/zero"));
}

TEST(SaveFile, TwoQuarantinesInOneSecondKeepBothFiles) {
    std::string dir = TempFolder("quarantine-twice");
    std::string path = SaveFilePath(dir);
    TraceRecorder trace;
    WriteBytes(path, {1, 2, 3});
    LoadOrCreateSave(path);
    // Replaces the fresh save that the first load left at this path, so the second load has
    // something different to put aside.
    WriteBytes(path, {4, 5, 6});
    LoadOrCreateSave(path);
    auto q = trace.Named("save_quarantined");
    ASSERT_EQ(q.size(), 2u);
    EXPECT_NE(q[0]["path"], q[1]["path"]);
    // Each file keeps its own bytes, so the second quarantine has not overwritten the first.
    EXPECT_EQ(ReadBytes(q[0]["path"]), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadBytes(q[1]["path"]), (std::vector<uint8_t>{4, 5, 6}));
}

TEST(SaveFile, UnwritableFolderStillGivesDefaults) {
    // The parent folder does not exist, so there is nothing to read and the new save cannot be
    // written. The caller must still get the repaired defaults.
    std::string path = TempFolder("unwritable") + "/missing/SaveData.dat";
    SaveData s = LoadOrCreateSave(path, PickSkinFill);
    SaveData expected = FirstLaunchSaveData(PickSkinFill);
    RepairSaveData(expected);
    EXPECT_EQ(s, expected);
}

}  // namespace
