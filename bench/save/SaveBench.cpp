// Serialize and Deserialize of a full save (all 45 weapons owned, all 24 characters, both ad
// lists full): in memory, and through the file with and without fsync.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/files/Files.h"
#include "game/core/SaveDataNrbf.h"
#include "game/core/SaveFile.h"

namespace {

SaveData FullSave() {
    SaveData s = FirstLaunchSaveData();
    s.level = 250;
    s.coins = 987654;
    s.ownedWeapons.Clear();
    for (int k = 0; k < 45; ++k) s.ownedWeapons.Add(OwnedWeapon{WeaponKey(k), k % 3});
    s.ownedCharacters.Clear();
    for (int c = 0; c < 24; ++c) s.ownedCharacters.Add(CharacterKey(c));
    s.weaponsUnlockableByAd.emplace();
    for (int k = 0; k < 45; ++k) s.weaponsUnlockableByAd->Add(WeaponKey(k));
    s.charactersUnlockableByAd.emplace();
    for (int c = 0; c < 24; ++c) s.charactersUnlockableByAd->Add(CharacterKey(c));
    return s;
}

std::string BenchFolder() {
    auto dir = std::filesystem::temp_directory_path() / ("shatterhouse-bench-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

void SerializeToBytes(benchmark::State& state) {
    SaveData s = FullSave();
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> bytes = SaveDataToBytes(s);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["file_bytes"] = double(size);
}
BENCHMARK(SerializeToBytes);

void DeserializeFromBytes(benchmark::State& state) {
    std::vector<uint8_t> bytes = SaveDataToBytes(FullSave());
    for (auto _ : state) {
        SaveData s = SaveDataFromBytes(bytes);
        benchmark::DoNotOptimize(s.level);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(DeserializeFromBytes);

// Serialize(): the bytes and the atomic write; arg 1 with fsync of the file and folder, 0 without.
void Serialize(benchmark::State& state) {
    SaveData s = FullSave();
    std::string path = SaveFilePath(BenchFolder());
    bool durable = state.range(0) != 0;
    for (auto _ : state) {
        if (!WriteSave(path, s, durable)) state.SkipWithError("write failed");
    }
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(Serialize)->ArgName("fsync")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Deserialize() of an existing save: read the file, parse, repair.
void Deserialize(benchmark::State& state) {
    std::string path = SaveFilePath(BenchFolder());
    WriteSave(path, FullSave());
    for (auto _ : state) {
        SaveData s = LoadOrCreateSave(path);
        benchmark::DoNotOptimize(s.level);
    }
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(Deserialize)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
