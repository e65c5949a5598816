// The developer menu's file: its defaults, its round trip, the values it may hold that name
// nothing (each falls back with a log line), unreadable files kept aside, and a write killed at
// any moment leaving a whole file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <thread>

#include "SaveRecipe.h"
#include "game/core/SaveDataNrbf.h"
#include "game/debug/DebugSaveData.h"

using namespace savetest;

namespace {

// Three layouts of each kind but the boss room's one; four texture sets.
DebugChoices Choices() {
    // Layout 1 thus exists for a Bedroom but not for the BossRoom, and texture sets run from 0 to
    // 3; the range cases below rest on these counts.
    return {[](RoomType k) { return k == RoomType::BossRoom ? 1 : 3; }, 4};
}

TEST(DebugSave, MissingFileIsCreatedWithTheDefaultsAndValuesRoundTrip) {
    std::string dir = TempFolder("debug-defaults");
    std::string path = DebugSaveFilePath(dir);
    DebugSaveData d = LoadOrCreateDebugSave(path);
    EXPECT_EQ(d, DebugSaveData{});
    EXPECT_EQ(d.zoomValue, 0.5f);
    EXPECT_EQ(d.customRoomName, std::optional<std::string>("None"));
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(DebugSaveDataFromBytes(ReadBytes(path)), d) << "the file holds the defaults";

    // The kind, both indexes, both sliders and the name differ from their defaults, so a field
    // lost in writing or reading shows up after loading.
    DebugSaveData chosen{RoomType::LivingRoom, 2, 0.25f, 0.75f, 3, true, true, std::string("Chandelier")};
    ASSERT_TRUE(WriteDebugSave(path, chosen));
    EXPECT_EQ(LoadOrCreateDebugSave(path), chosen);
    // A null name and the name "None" are different stored states, and the codec must not merge
    // them; CheckDebugSaveData is what turns null into "None".
    DebugSaveData nullName = chosen;
    nullName.customRoomName.reset();
    EXPECT_EQ(DebugSaveDataFromBytes(DebugSaveDataToBytes(nullName)), nullName) << "a null name stays null as stored";
}

// Values the file may hold that name nothing that exists: each falls back to its default with a
// log line, and what exists is kept.
TEST(DebugSave, HostileValuesFallBackToTheDefaults) {
    // NaN compares false with every number, so a plain test such as v < 0 || v > 1 would let it
    // through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // change spoils a default record, check looks at it after CheckDebugSaveData, and lines counts
    // the log lines due, one for each field replaced: two when both sliders are bad.
    struct Case {
        const char* name;
        std::function<void(DebugSaveData&)> change;
        std::function<void(const DebugSaveData&)> check;
        size_t lines;
    };
    const Case cases[] = {
        {"room kind of a later version", [](DebugSaveData& d) { d.roomType = RoomType(7); },
         [](const DebugSaveData& d) { EXPECT_EQ(d.roomType, RoomType::Bedroom); }, 1},
        {"negative room kind", [](DebugSaveData& d) { d.roomType = RoomType(-2147483647 - 1); },
         [](const DebugSaveData& d) { EXPECT_EQ(d.roomType, RoomType::Bedroom); }, 1},
        {"layout past the kind's", [](DebugSaveData& d) { d.roomType = RoomType::BossRoom, d.roomIndex = 1; },
         [](const DebugSaveData& d) {
             // The layout is judged against the record's own kind: 1 would do for a kind with
             // three layouts. The kind itself is valid and must survive.
             EXPECT_EQ(d.roomType, RoomType::BossRoom);
             EXPECT_EQ(d.roomIndex, 0);
         },
         1},
        {"negative layout", [](DebugSaveData& d) { d.roomIndex = -1; }, [](const DebugSaveData& d) { EXPECT_EQ(d.roomIndex, 0); }, 1},
        {"largest layout", [](DebugSaveData& d) { d.roomIndex = 2147483647; }, [](const DebugSaveData& d) { EXPECT_EQ(d.roomIndex, 0); }, 1},
        {"texture set past the last", [](DebugSaveData& d) { d.colorSet = 4; }, [](const DebugSaveData& d) { EXPECT_EQ(d.colorSet, 0); }, 1},
        {"negative texture set", [](DebugSaveData& d) { d.colorSet = -3; }, [](const DebugSaveData& d) { EXPECT_EQ(d.colorSet, 0); }, 1},
        {"sliders no numbers", [nan](DebugSaveData& d) { d.zoomValue = nan, d.grayscaleValue = -INFINITY; },
         [](const DebugSaveData& d) {
             EXPECT_EQ(d.zoomValue, 0.5f);
             EXPECT_EQ(d.grayscaleValue, 0.0f);
         },
         2},
        {"sliders out of range", [](DebugSaveData& d) { d.zoomValue = 7, d.grayscaleValue = -0.5f; },
         [](const DebugSaveData& d) {
             // A finite slider goes to the nearer end of 0..1, so 7 becomes 1 and not the default
             // 0.5 that NaN gets above.
             EXPECT_EQ(d.zoomValue, 1.0f);
             EXPECT_EQ(d.grayscaleValue, 0.0f);
         },
         2},
        {"null showcase name", [](DebugSaveData& d) { d.customRoomName.reset(); },
         [](const DebugSaveData& d) { EXPECT_EQ(d.customRoomName, std::optional<std::string>("None")); }, 1},
        {"everything in range", [](DebugSaveData& d) { d = {RoomType::Kitchen, 2, 0.0f, 1.0f, 3, true, false, "Thief"}; },
         [](const DebugSaveData& d) { EXPECT_EQ(d, (DebugSaveData{RoomType::Kitchen, 2, 0.0f, 1.0f, 3, true, false, "Thief"})); },
         0},
    };
    std::string dir = TempFolder("debug-hostile");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebugSaveData d;
        c.change(d);
        // Through the file, as the menu reads it.
        const std::string path = DebugSaveFilePath(dir);
        WriteBytes(path, DebugSaveDataToBytes(d));
        // Loading must pass the odd values on as stored, since the log lines counted below come
        // from the check that follows and repairs the record in place.
        DebugSaveData loaded = LoadOrCreateDebugSave(path);
        EXPECT_EQ(std::filesystem::directory_iterator(dir)->path().filename(), "DebugSaveData.dat")
            << "a file holding such values is no unreadable file";
        std::vector<std::string> lines = CheckDebugSaveData(loaded, Choices());
        EXPECT_EQ(lines.size(), c.lines);
        c.check(loaded);
        EXPECT_TRUE(CheckDebugSaveData(loaded, Choices()).empty()) << "checked values stay";
    }
}

TEST(DebugSave, UnreadableFilesAreKeptAsideAndTheDefaultsWritten) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    // Three ways to be unreadable: bytes that are no stream, a well-formed stream with another
    // root class, and a path without an end, on which reading to end of file would hang.
    const Case cases[] = {
        {"garbage", [](const std::string& p) { WriteBytes(p, {'n', 'o', 'p', 'e'}); }},
        {"a save file instead", [](const std::string& p) {
             SaveData s;
             WriteBytes(p, SaveDataToBytes(s));
         }},
        {"link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // c refers into the array, so &c - cases is its index, 0 to 2. Separate folders keep the
        // entry count below to one case.
        std::string dir = TempFolder(std::string("debug-unreadable-") + std::to_string(&c - cases));
        std::string path = DebugSaveFilePath(dir);
        c.make(path);
        EXPECT_EQ(LoadOrCreateDebugSave(path), DebugSaveData{});
        int files = 0;
        bool aside = false;
        for (auto& e : std::filesystem::directory_iterator(dir)) {
            ++files;
            aside = aside || e.path().filename().string().rfind("DebugSaveData.dat.corrupt-", 0) == 0;
        }
        EXPECT_EQ(files, 2);
        EXPECT_TRUE(aside);
        EXPECT_EQ(DebugSaveDataFromBytes(ReadBytes(path)), DebugSaveData{});
    }
}

// A child writes numbered records in a loop and is killed at random moments: the file always
// reads, holding the last finished record or the one being written.
TEST(DebugSave, SurvivesSigkillDuringItsWrite) {
    std::string dir = TempFolder("debug-kill");
    std::string path = DebugSaveFilePath(dir);
    // The varied fields follow from k, so the parent can rebuild the expected record from its
    // number: k = 123 gives texture set 3, zoom 0.23 and a name of 23 letters.
    auto numbered = [](int k) {
        DebugSaveData d;
        d.roomIndex = k;
        d.colorSet = k % 4;
        d.zoomValue = float(k % 100) / 100.0f;
        d.customRoomName = std::string(size_t(k % 50), 'x');  // the file's size varies
        return d;
    };
    ASSERT_TRUE(WriteDebugSave(path, numbered(0)));
    std::mt19937 rng(4242);
    int onDisk = 0, afterFinished = 0;
    for (int round = 0; round < 100; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // The -1 tells the parent that the child is running, so the random delay is not spent
            // on the fork before any write has begun.
            int started = -1;
            if (::write(fds[1], &started, sizeof started) != sizeof started) _exit(4);
            for (int k = onDisk + 1;; ++k) {
                // _exit skips the exit handlers and buffers copied from the test program. The
                // parent sees a normal exit instead of a signal and fails the round.
                if (!WriteDebugSave(path, numbered(k))) _exit(3);
                // A number is sent after its write returned, so it proves a finished record, while
                // the file may already be one record ahead of the pipe.
                if (::write(fds[1], &k, sizeof k) != sizeof k) _exit(4);
            }
        }
        ::close(fds[1]);
        int started = 0;
        ASSERT_EQ(::read(fds[0], &started, sizeof started), ssize_t(sizeof started));
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Numbers in the pipe outlive the child, and reading stops at end of file as both write
        // ends are closed. With onDisk 5 and 6, 7 in the pipe, last becomes 7 and the file may
        // hold 7 or 8.
        int last = onDisk, k = 0;
        while (::read(fds[0], &k, sizeof k) == sizeof k) last = k;
        ::close(fds[0]);
        DebugSaveData d = DebugSaveDataFromBytes(ReadBytes(path));
        ASSERT_TRUE(d.roomIndex == last || d.roomIndex == last + 1) << "round " << round;
        ASSERT_EQ(d, numbered(d.roomIndex)) << "round " << round << ": a mixed record";
        afterFinished += last > onDisk;
        // The next child starts after the record really in the file, which may be last + 1, so the
        // numbering stays without gaps or repeats.
        onDisk = d.roomIndex;
    }
    EXPECT_GT(afterFinished, 0);
    // Loading clears the temporaries killed writes left.
    EXPECT_EQ(LoadOrCreateDebugSave(path).roomIndex, onDisk);
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file() || e.is_symlink();
    EXPECT_EQ(files, 1);
}

}  // namespace
