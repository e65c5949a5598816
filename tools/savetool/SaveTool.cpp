// shatterhouse-save: the save file from the command line.
//
//   shatterhouse-save dump FILE    prints the save as JSON, every value as the file stores it
//                                  (enumerations by name, values without a name as numbers, nulls as null)
//   shatterhouse-save write FILE   reads that JSON from standard input and writes FILE atomically;
//                                  a dump written back unchanged is the same record
//   shatterhouse-save check FILE   exit 0 if the game would load FILE (and what it would repair),
//                                  else exit 1 and why
//
// Exit status: 0 success, 1 the file (or the JSON) is not usable, 2 bad usage.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "game/core/SaveDataJson.h"
#include "game/core/SaveDataNrbf.h"
#include "game/core/SaveFile.h"

namespace {

const char* kUsage =
    "usage: shatterhouse-save dump FILE    print the save as JSON\n"
    "       shatterhouse-save write FILE   write a save from JSON on standard input\n"
    "       shatterhouse-save check FILE   say whether the game would load the save\n";

int Usage(const std::string& problem) {
    std::cerr << "shatterhouse-save: " << problem << "\n" << kUsage;
    return 2;
}

int Fail(const std::string& problem) {
    std::cerr << "shatterhouse-save: " << problem << "\n";
    return 1;
}

int Dump(const std::string& file) {
    SaveLoadResult r = ReadSaveFile(file);
    if (!r.data) return Fail("cannot load '" + file + "': " + r.error);
    std::cout << SaveDataToJson(*r.data).dump(2) << "\n";
    return 0;
}

int Write(const std::string& file) {
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    SaveData data;
    try {
        data = SaveDataFromJson(nlohmann::json::parse(text));
    } catch (const std::exception& e) {
        return Fail(std::string("bad JSON on standard input: ") + e.what());
    }
    std::string error;
    if (!eng::Files::WriteAtomically(file, SaveDataToBytes(data), true, &error)) return Fail(error);
    return 0;
}

int Check(const std::string& file) {
    SaveLoadResult r = ReadSaveFile(file);
    if (!r.data) {
        std::cout << file << ": the game would not load it: " << r.error << "\n";
        return 1;
    }
    SaveData s = *r.data;
    const bool absentAdLists = !s.weaponsUnlockableByAd || !s.charactersUnlockableByAd;
    const std::vector<std::string> repairs = RepairSaveData(s);
    std::cout << file << ": the game would load it (level " << int64_t(s.level) + 1 << ", " << s.coins << " coins, "
              << s.ownedWeapons.size() << " weapons, " << s.ownedCharacters.size() << " characters";
    if (absentAdLists) std::cout << "; absent ad lists become empty";
    for (const std::string& repair : repairs) std::cout << "; " << repair;
    std::cout << ")\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    eng::Log::SetQuiet(true);
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (argc != 3) return Usage(argc < 3 ? "missing arguments" : "too many arguments");
    std::string command = argv[1], file = argv[2];
    if (command == "dump") return Dump(file);
    if (command == "write") return Write(file);
    if (command == "check") return Check(file);
    return Usage("unknown command '" + command + "'");
}
