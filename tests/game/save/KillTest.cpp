// A process saving in a loop is killed with SIGKILL at random moments, 200 times: the file left
// behind always loads, and holds either the last save the process finished or the one it was
// writing (never a mix, never a torn file).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "SaveRecipe.h"
#include "game/core/SaveDataNrbf.h"
#include "game/core/SaveFile.h"

using namespace savetest;

namespace {

// Save number k: every field follows from k, and the lists' lengths vary so the file size does.
SaveData Numbered(int k) {
    SaveData s = FirstLaunchSaveData();
    s.level = k;
    s.coins = k * 37;
    s.interstitialCounter = float(k) * 0.25f;
    s.skinProgress = float(k % 5) * 25.0f;
    for (int i = 0; i < k % 36; ++i) s.ownedWeapons.Add(OwnedWeapon{WeaponKey(i % 45), k % 3});
    for (int i = 0; i < k % 23; ++i) s.ownedCharacters.Add(CharacterKey((i + 1) % 24));
    if (k % 2) {
        s.weaponsUnlockableByAd.emplace();
        for (int i = 0; i < k % 7; ++i) s.weaponsUnlockableByAd->Add(WeaponKey((k + i) % 45));
    }
    return s;
}

// The child: says it runs (-1), then saves k = first, first+1, ... and reports each finished save.
[[noreturn]] void SaveForever(const std::string& path, int first, int reportFd) {
    int started = -1;
    if (::write(reportFd, &started, sizeof started) != sizeof started) _exit(4);
    for (int k = first;; ++k) {
        if (!WriteSave(path, Numbered(k))) _exit(3);
        if (::write(reportFd, &k, sizeof k) != sizeof k) _exit(4);
    }
}

TEST(KillTest, SaveSurvivesSigkillAtAnyMoment) {
    std::string dir = TempFolder("kill");
    std::string path = SaveFilePath(dir);
    // Kills land within about three saves' time, whatever this machine's disk takes for one.
    auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < 5; ++k) ASSERT_TRUE(WriteSave(path, Numbered(k % 2 ? 40 : 0)));
    ASSERT_TRUE(WriteSave(path, Numbered(0)));
    auto perSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0) / 6;
    unsigned window = unsigned(3 * perSave.count() + 200);
    std::mt19937 rng(777);
    int onDisk = 0;
    int finishedSome = 0, inFlight = 0, saves = 0;
    const int kRounds = 200;
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            SaveForever(path, onDisk + 1, fds[1]);
        }
        ::close(fds[1]);
        int started = 0;
        ASSERT_EQ(::read(fds[0], &started, sizeof started), ssize_t(sizeof started));
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % window));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself (status " << status << ")";
        int last = onDisk, k = 0;
        while (::read(fds[0], &k, sizeof k) == sizeof k) last = k;
        ::close(fds[0]);

        SaveLoadResult r = ReadSaveFile(path);
        ASSERT_TRUE(r.data) << "round " << round << ": " << r.error;
        int level = r.data->level;
        ASSERT_TRUE(level == last || level == last + 1)
            << "round " << round << ": file holds save " << level << ", last finished " << last;
        ASSERT_EQ(Dump(*r.data), Dump(Numbered(level))) << "round " << round << ": a mixed record";
        if (last > onDisk) ++finishedSome;
        if (level == last + 1) ++inFlight;  // killed after the rename, before it reported
        saves += level - onDisk;
        onDisk = level;
    }
    // Some kills came after finished saves (the others during the first one).
    EXPECT_GT(finishedSome, 0);
    RecordProperty("saves", saves);
    std::printf("kill test: %d saves (%lld us each) over %d kills; %d kills after a finished save, %d just after a "
                "rename\n",
                saves, (long long)perSave.count(), kRounds, finishedSome, inFlight);
    // Killed writes leave temporary files; loading clears them and keeps the save.
    SaveData loaded = LoadOrCreateSave(path);
    EXPECT_EQ(loaded.level, onDisk);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

}  // namespace
