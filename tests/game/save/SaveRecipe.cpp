/*
 * Turns short text recipes into SaveData objects and prints saves as text, so that the game's save
 * code can be set against a Mono helper program. BuildFromRecipe replays operation lines one by
 * one, RecipeOf produces such lines from a save, and Dump writes the fields in a fixed order, with
 * the inner state of the lists. Mono::Write hands recipes to the helper as files, and Mono::Read
 * collects one dump for each save file; both check the setup with Prepare and start the helper
 * through RunCommand. The remaining functions give tests a clean folder, raw file access and a
 * readable account of where two byte sequences part.
 */
#include "SaveRecipe.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace savetest {
namespace {

// Splits on any run of whitespace, so extra blanks do not matter. A blank line gives an empty
// vector, which callers must check before looking at the first word.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

int Int(const std::string& s) { return std::stoi(s); }

// Reads the bit pattern in hexadecimal, not a decimal number: 0x3f800000 gives 1.0f. This is the
// inverse of FloatBits and avoids any rounding on the way through text.
float Float(const std::string& s) {
    uint32_t bits = uint32_t(std::stoul(s, nullptr, 16));
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Applies one line to a list: word 0 is the field, word 1 the operation, and the rest are its
// arguments. make builds the item from the whole line, so one function serves keys and weapons
// alike. A missing argument throws through at().
template <class T, class Make>
void ListOp(eng::NetList<T>& list, const std::vector<std::string>& w, Make make) {
    const std::string& op = w.at(1);
    if (op == "new") list = w.size() > 2 ? eng::NetList<T>(Int(w[2])) : eng::NetList<T>();
    else if (op == "add") list.Add(make(w));
    else if (op == "removeat") list.RemoveAt(Int(w.at(2)));
    else if (op == "clear") list.Clear();
    else throw std::runtime_error("bad list operation " + op);
}

template <class T, class Make>
void OptionalListOp(std::optional<eng::NetList<T>>& list, const std::vector<std::string>& w, Make make) {
    if (w.at(1) == "null") {
        list.reset();
        return;
    }
    // A null list accepts only new, as an operation on a null reference would fail. The list is
    // created first so that ListOp has something to assign to.
    if (!list) {
        if (w.at(1) != "new") throw std::runtime_error("operation on a null list");
        list.emplace();
    }
    ListOp(*list, w, make);
}

// Walks the whole capacity and not just the items in use, so two lists with equal items but a
// different history of growth or removal can be told apart.
template <class T, class Item>
std::string ListDump(const eng::NetList<T>& l, Item item) {
    std::string s = "capacity=" + std::to_string(l.Capacity()) + " size=" + std::to_string(l.Count()) +
                    " version=" + std::to_string(l.Version()) + " items=[";
    for (int32_t i = 0; i < l.Capacity(); ++i) {
        if (i) s += ",";
        // A slot without a value prints as null.
        std::optional<T> slot = l.Slot(i);
        s += slot ? item(*slot) : std::string("null");
    }
    return s + "]";
}

template <class T, class Item>
std::string OptionalListDump(const std::optional<eng::NetList<T>>& l, Item item) {
    return l ? ListDump(*l, item) : std::string("null");
}

// Prints the number and not a name, so values that have no enumerator can be written and read back
// too.
std::string EnumText(auto e) { return std::to_string(int32_t(e)); }

}  // namespace

// Gives 0x and eight hexadecimal digits, so 1.0f becomes 0x3f800000. Equal text then means equal
// bits, which also keeps 0.0f and -0.0f apart.
std::string FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", bits);
    return buf;
}

// Lines take effect in order, and fields that no line mentions keep their defaults. An unknown
// field or operation throws, so a misspelt recipe cannot pass unnoticed.
SaveData BuildFromRecipe(const std::vector<std::string>& ops) {
    // As `new SaveData()`: every list null.
    SaveData s;
    // These two lists are plain members that cannot be absent, so flags stand for null. The ad
    // lists are optionals and need none.
    s.nulls.ownedCharacters = true;
    s.nulls.ownedWeapons = true;
    // Arguments start at word 2, after the field and the operation. A weapon takes two of them:
    // "ownedWeapons add 3 1" gives key 3 and tier 1.
    auto character = [](const std::vector<std::string>& w) { return CharacterKey(Int(w.at(2))); };
    auto weaponKey = [](const std::vector<std::string>& w) { return WeaponKey(Int(w.at(2))); };
    auto weapon = [](const std::vector<std::string>& w) { return OwnedWeapon{WeaponKey(Int(w.at(2))), Int(w.at(3))}; };
    for (const std::string& line : ops) {
        auto w = Words(line);
        // Blank lines and lines whose first word starts with # are skipped. The empty check must
        // come first, as there is no word 0 to look at otherwise.
        if (w.empty() || w[0][0] == '#') continue;
        const std::string& f = w[0];
        if (f == "level") s.level = Int(w.at(1));
        else if (f == "roomType") s.roomType = RoomType(Int(w.at(1)));
        else if (f == "roomIndex") s.roomIndex = Int(w.at(1));
        else if (f == "interstitialCounter") s.interstitialCounter = Float(w.at(1));
        else if (f == "chestKeyCount") s.chestKeyCount = Int(w.at(1));
        else if (f == "skinProgress") s.skinProgress = Float(w.at(1));
        else if (f == "coins") s.coins = Int(w.at(1));
        else if (f == "skinRewardWeapon") s.skinRewardWeapon = WeaponKey(Int(w.at(1)));
        else if (f == "weaponsPurchasedByCoins") s.weaponsPurchasedByCoins = Int(w.at(1));
        else if (f == "charactersPurchasedByCoins") s.charactersPurchasedByCoins = Int(w.at(1));
        else if (f == "recentBoughtCharacter") s.recentBoughtCharacter = CharacterKey(Int(w.at(1)));
        else if (f == "replaceCharacterSkin") s.replaceCharacterSkin = Int(w.at(1)) != 0;
        else if (f == "hapticEnabled") s.hapticEnabled = Int(w.at(1)) != 0;
        else if (f == "soundEnabled") s.soundEnabled = Int(w.at(1)) != 0;
        else if (f == "ownedCharacters" || f == "ownedWeapons") {
            bool& isNull = f == "ownedCharacters" ? s.nulls.ownedCharacters : s.nulls.ownedWeapons;
            if (w.at(1) == "null" || w.at(1) == "new") {
                isNull = w.at(1) == "null";
                // The recorded null positions belong to the list being replaced, so both new and
                // null drop them.
                if (f == "ownedWeapons") s.nulls.ownedWeaponSlots.clear();
                if (isNull) {
                    if (f == "ownedCharacters") s.ownedCharacters = {};
                    else s.ownedWeapons = {};
                    // A null list is finished here. A new one goes on to ListOp below, which
                    // creates it.
                    continue;
                }
            } else if (isNull) {
                throw std::runtime_error("operation on a null list: " + line);
            }
            if (f == "ownedCharacters") {
                ListOp(s.ownedCharacters, w, character);
            } else if (w.at(1) == "addnull") {
                // The count is read before the add, so it is the index the new slot will get: with
                // two weapons present, 2 is recorded. The placeholder added next keeps size,
                // capacity and version as a real add would.
                s.nulls.ownedWeaponSlots.push_back(s.ownedWeapons.Count());
                s.ownedWeapons.Add(OwnedWeapon{});
            } else {
                // Removing an item would shift those behind it and leave the recorded null
                // positions pointing at the wrong slots, so such recipes are refused.
                if (w.at(1) == "removeat" || w.at(1) == "clear")
                    if (!s.nulls.ownedWeaponSlots.empty()) throw std::runtime_error("recipes remove nothing from a list with null slots");
                ListOp(s.ownedWeapons, w, weapon);
            }
        } else if (f == "weaponsUnlockableByAd") OptionalListOp(s.weaponsUnlockableByAd, w, weaponKey);
        else if (f == "charactersUnlockableByAd") OptionalListOp(s.charactersUnlockableByAd, w, character);
        else throw std::runtime_error("bad recipe line: " + line);
    }
    return s;
}

// Floats are printed as bits and enumerations as numbers, so the comparison of two dumps does not
// depend on number formatting or names.
std::string Dump(const SaveData& s) {
    std::string d;
    auto line = [&](const char* name, const std::string& v) { d += std::string(name) + " " + v + "\n"; };
    auto key = [](auto e) { return EnumText(e); };
    auto weapon = [](const OwnedWeapon& w) { return EnumText(w.key) + ":" + std::to_string(w.tier); };
    line("level", std::to_string(s.level));
    line("roomType", EnumText(s.roomType));
    line("roomIndex", std::to_string(s.roomIndex));
    line("interstitialCounter", FloatBits(s.interstitialCounter));
    line("chestKeyCount", std::to_string(s.chestKeyCount));
    line("skinProgress", FloatBits(s.skinProgress));
    line("ownedCharacters", s.nulls.ownedCharacters ? std::string("null") : ListDump(s.ownedCharacters, key));
    std::string weapons = ListDump(s.ownedWeapons, weapon);
    // A slot recorded as null holds a placeholder weapon, which ListDump prints like any other.
    // The part with capacity, size and version is still right and is kept up to "items=[".
    if (!s.nulls.ownedWeaponSlots.empty()) {
        // The null slots as Mono prints them: rebuild the items from the slots.
        weapons = weapons.substr(0, weapons.find("items=[")) + "items=[";
        for (int32_t i = 0; i < s.ownedWeapons.Capacity(); ++i) {
            if (i) weapons += ",";
            const bool isNull = std::find(s.nulls.ownedWeaponSlots.begin(), s.nulls.ownedWeaponSlots.end(), i) !=
                                s.nulls.ownedWeaponSlots.end();
            std::optional<OwnedWeapon> slot = s.ownedWeapons.Slot(i);
            weapons += (isNull || !slot) ? std::string("null") : weapon(*slot);
        }
        weapons += "]";
    }
    // If the whole list is null, the text built above is dropped in favour of a single null.
    line("ownedWeapons", s.nulls.ownedWeapons ? std::string("null") : weapons);
    line("coins", std::to_string(s.coins));
    line("skinRewardWeapon", EnumText(s.skinRewardWeapon));
    line("weaponsUnlockableByAd", OptionalListDump(s.weaponsUnlockableByAd, key));
    line("charactersUnlockableByAd", OptionalListDump(s.charactersUnlockableByAd, key));
    line("weaponsPurchasedByCoins", std::to_string(s.weaponsPurchasedByCoins));
    line("charactersPurchasedByCoins", std::to_string(s.charactersPurchasedByCoins));
    line("recentBoughtCharacter", EnumText(s.recentBoughtCharacter));
    line("replaceCharacterSkin", s.replaceCharacterSkin ? "1" : "0");
    line("hapticEnabled", s.hapticEnabled ? "1" : "0");
    line("soundEnabled", s.soundEnabled ? "1" : "0");
    return d;
}

// Produces lines that BuildFromRecipe can replay to get the same values. Lists are written as new
// and a series of adds, so their capacity and version come from that replay and are not carried
// over from s.
std::vector<std::string> RecipeOf(const SaveData& s) {
    std::vector<std::string> ops;
    auto put = [&](const std::string& f, const std::string& v) { ops.push_back(f + " " + v); };
    put("level", std::to_string(s.level));
    put("roomType", EnumText(s.roomType));
    put("roomIndex", std::to_string(s.roomIndex));
    put("interstitialCounter", FloatBits(s.interstitialCounter));
    put("chestKeyCount", std::to_string(s.chestKeyCount));
    put("skinProgress", FloatBits(s.skinProgress));
    put("ownedCharacters", s.nulls.ownedCharacters ? "null" : "new");
    // A null list has to be empty here, as BuildFromRecipe leaves it: an add after null would
    // throw on replay.
    for (auto c : s.ownedCharacters) put("ownedCharacters", "add " + EnumText(c));
    put("ownedWeapons", s.nulls.ownedWeapons ? "null" : "new");
    // Goes by index because the null slots are known by position.
    for (int32_t i = 0; i < s.ownedWeapons.Count(); ++i) {
        const OwnedWeapon& w = s.ownedWeapons[size_t(i)];
        const auto& nulls = s.nulls.ownedWeaponSlots;
        if (std::find(nulls.begin(), nulls.end(), i) != nulls.end()) put("ownedWeapons", "addnull");
        else put("ownedWeapons", "add " + EnumText(w.key) + " " + std::to_string(w.tier));
    }
    put("coins", std::to_string(s.coins));
    put("skinRewardWeapon", EnumText(s.skinRewardWeapon));
    // An absent ad list gets no line at all, since BuildFromRecipe starts with both absent. A
    // present but empty one still needs its new.
    if (s.weaponsUnlockableByAd) {
        put("weaponsUnlockableByAd", "new");
        for (auto k : *s.weaponsUnlockableByAd) put("weaponsUnlockableByAd", "add " + EnumText(k));
    }
    if (s.charactersUnlockableByAd) {
        put("charactersUnlockableByAd", "new");
        for (auto k : *s.charactersUnlockableByAd) put("charactersUnlockableByAd", "add " + EnumText(k));
    }
    put("weaponsPurchasedByCoins", std::to_string(s.weaponsPurchasedByCoins));
    put("charactersPurchasedByCoins", std::to_string(s.charactersPurchasedByCoins));
    put("recentBoughtCharacter", EnumText(s.recentBoughtCharacter));
    put("replaceCharacterSkin", s.replaceCharacterSkin ? "1" : "0");
    put("hapticEnabled", s.hapticEnabled ? "1" : "0");
    put("soundEnabled", s.soundEnabled ? "1" : "0");
    return ops;
}

// Returns an empty string when no folder for the helper was configured, which Prepare reports as a
// missing setup.
std::string Mono::Tool(bool longLibrary) {
    std::string dir = SH_MONO_TOOL_DIR;
    if (dir.empty()) return {};
    return dir + (longLibrary ? "/Shatterhouse-With-A-Longer-Library-Name.exe" : "/Shatterhouse.exe");
}

// The part before the first comma is the name of the longer executable in Tool, so the two must be
// changed together.
std::string Mono::LongLibrary() {
    return "Shatterhouse-With-A-Longer-Library-Name, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

namespace {
// Tells a build configured without Mono from one where the helper was not built. The first check
// must come before the second, which needs a real path. error is written without a null check, so
// callers must pass a string.
bool Prepare(bool longLibrary, std::string* error) {
    if (std::string(SH_MONO).empty() || Mono::Tool(longLibrary).empty()) {
        *error = "mono or mcs was not found when the build was configured (Debian package mono-mcs); "
                 "the Mono reference tests cannot run";
        return false;
    }
    if (!std::filesystem::exists(Mono::Tool(longLibrary))) {
        *error = "the Mono helper " + Mono::Tool(longLibrary) + " was not built";
        return false;
    }
    return true;
}
}  // namespace

// Runs all jobs in one helper process. Each pair holds an output path and its recipe lines, which
// are stored beside the output as a .recipe file. Paths are put in single quotes for the shell, so
// they may hold spaces but no single quote.
bool Mono::Write(bool longLibrary, const std::vector<std::pair<std::string, std::vector<std::string>>>& jobs,
                 std::string* error) {
    if (!Prepare(longLibrary, error)) return false;
    std::string cmd = std::string(SH_MONO) + " " + Tool(longLibrary) + " write";
    for (auto& [out, ops] : jobs) {
        std::string recipe = out + ".recipe";
        // The stream is local to the loop body, so each recipe is flushed and closed before the
        // helper starts.
        std::ofstream f(recipe);
        for (auto& l : ops) f << l << "\n";
        cmd += " '" + out + "' '" + recipe + "'";
    }
    std::string output;
    // Error output is merged in, so the message of a failed run includes what the helper printed
    // there.
    int rc = RunCommand(cmd + " 2>&1", &output);
    if (rc != 0) {
        *error = "mono write failed (" + std::to_string(rc) + "): " + output;
        return false;
    }
    return true;
}

// The helper prints a line "=== " with a name ahead of each dump, and the lines up to the next
// such line are stored under that name. Text is appended, so dumps should hold no earlier entries
// for these files.
bool Mono::Read(bool longLibrary, const std::vector<std::string>& files, std::map<std::string, std::string>* dumps,
                std::string* error) {
    if (!Prepare(longLibrary, error)) return false;
    std::string cmd = std::string(SH_MONO) + " " + Tool(longLibrary) + " read";
    for (auto& f : files) cmd += " '" + f + "'";
    std::string output;
    // Error output is not merged here, unlike in Write, because this output is parsed and stray
    // messages would end up in a dump.
    int rc = RunCommand(cmd, &output);
    if (rc != 0) {
        *error = "mono read failed (" + std::to_string(rc) + "): " + output;
        return false;
    }
    std::istringstream in(output);
    std::string line, current;
    for (; std::getline(in, line);) {
        if (line.rfind("=== ", 0) == 0) {
            // Skips the four characters of "=== ". Touching the map entry next makes a file with
            // no lines appear with empty text instead of being absent.
            current = line.substr(4);
            (*dumps)[current];
        } else {
            (*dumps)[current] += line + "\n";
        }
    }
    return true;
}

// Runs the command through the shell and returns its exit code, or -1 if it could not be started
// or did not exit normally. out may be null when only the code matters.
int RunCommand(const std::string& command, std::string* out) {
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    // Reads to the end even without out, so a command that prints a lot does not block on a full
    // pipe and pclose can collect its status.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        if (out) out->append(buf, n);
    int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string TempFolder(const std::string& name) {
    // One folder per test, as ctest may run the tests of this program in parallel processes.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no test info, for instance in suite setup, so the process id
    // keeps parallel runs apart.
    std::string owner = test ? std::string(test->test_suite_name()) + "." + test->name()
                             : "suite-" + std::to_string(::getpid());
    std::string dir = std::string(SH_BINARY_DIR) + "/test-tmp/save/" + owner + "/" + name;
    // Starts from an empty folder, as tests compare whole listings. A symbolic link left inside is
    // removed itself and its target is not touched. Asking for the same name twice in one test
    // discards the first content.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Reads raw bytes, without skipping whitespace. A file that cannot be opened gives an empty
// vector, the same as an empty file.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Replaces any file already there. The parent folder must exist, and an empty vector leaves a file
// of zero bytes, which the empty-file test relies on.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The order of arguments matters, as a is labelled as ours and b as the one from Mono.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    // If one input is merely the start of the other, the offset reported is the length of the
    // shorter one.
    if (i == a.size() && i == b.size()) return "identical";
    auto hex = [&](const std::vector<uint8_t>& v) {
        std::string s;
        // Shows up to 8 bytes before the difference and 24 from it on: offset 20 gives bytes 12 to
        // 43. Below offset 8 the window starts at 0, because the unsigned subtraction would wrap
        // around.
        for (size_t k = i >= 8 ? i - 8 : 0; k < v.size() && k < i + 24; ++k) {
            char buf[4];
            std::snprintf(buf, sizeof buf, k == i ? "[%02x]" : "%02x ", v[k]);
            s += buf;
        }
        return s;
    };
    return "first difference at offset " + std::to_string(i) + " (sizes " + std::to_string(a.size()) + " and " +
           std::to_string(b.size()) + ")\n  ours: " + hex(a) + "\n  mono: " + hex(b);
}

}  // namespace savetest
