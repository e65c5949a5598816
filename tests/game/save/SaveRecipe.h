#pragma once
// The text forms shared with tests/mono/SaveTool.cs: a recipe (operations that build a SaveData,
// applied in order) and a dump (every field, lists with capacity, size, version and all slots).
// Both sides implement them the same way, so a dump from Mono and one from us compare as text.
#include <map>
#include <string>
#include <vector>

#include "game/core/SaveData.h"

namespace savetest {

// Applies recipe lines to a new SaveData whose lists are all null (as `new SaveData()` in C#).
// Besides the operations of SaveTool.cs, "ownedWeapons addnull" adds a null element. Throws
// std::runtime_error for a bad line.
SaveData BuildFromRecipe(const std::vector<std::string>& ops);

// The dump of SaveTool.exe's `read` for this record.
std::string Dump(const SaveData& s);

// Recipe lines that rebuild exactly this record (lists by their elements, added one by one).
std::vector<std::string> RecipeOf(const SaveData& s);

std::string FloatBits(float f);

// Runs Mono's SaveTool.exe from the build. Every failure (mono missing, a non-zero exit) is a
// test failure, never a skip.
class Mono {
public:
    // The compiled helper for the normal or the long library name; empty when not built.
    static std::string Tool(bool longLibrary);
    // Writes each (output file, recipe lines) with Mono's BinaryFormatter. Returns false and fills
    // *error on failure.
    static bool Write(bool longLibrary, const std::vector<std::pair<std::string, std::vector<std::string>>>& jobs,
                      std::string* error);
    // Reads each file with Mono's BinaryFormatter; file → dump.
    static bool Read(bool longLibrary, const std::vector<std::string>& files, std::map<std::string, std::string>* dumps,
                     std::string* error);
    // The library name the long-named helper assembly records.
    static std::string LongLibrary();
};

// Runs a command through the shell; stdout into *out. Returns the exit status (-1 if it could
// not run).
int RunCommand(const std::string& command, std::string* out);

// A fresh empty folder under the build tree for one test (outside a test: for this process).
std::string TempFolder(const std::string& name);

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Where two byte strings first differ, with a few bytes of context, for failure messages.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

}  // namespace savetest
