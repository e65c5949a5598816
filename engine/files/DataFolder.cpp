/*
 * Picks the folder for persistent data on each call: an override wins and is created if missing,
 * otherwise the SDL path is looked up once and kept, even when that lookup fell back to '.'.
 */
#include "engine/files/DataFolder.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/files/Files.h"

namespace eng {
namespace {
std::string overrideFolder;
std::string prefFolder;  // cached: SDL_GetPrefPath creates the folder and allocates each time

// Stops at one character, so "/" stays "/" while "saves//" becomes "saves".
std::string WithoutTrailingSlash(std::string s) {
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}
}  // namespace

std::string DataFolder() {
    if (!overrideFolder.empty()) {
        std::string error;
        // A failure is only logged; the override is still returned, not the SDL path.
        if (!Files::MakeFolders(overrideFolder, &error)) Log::Warn("data folder: " + error);
        return overrideFolder;
    }
    if (prefFolder.empty()) {
        if (char* p = SDL_GetPrefPath("Shatterhouse", "Shatterhouse")) {
            prefFolder = WithoutTrailingSlash(p);
            SDL_free(p);
        } else {
            std::string message = "data folder: SDL has no preference path (";
            message.append(SDL_GetError());
            message.append("), using '.'");
            Log::Warn(message);
            prefFolder.assign(1, '.');  // (char count form: GCC 12 warns wrongly on the literal)
        }
    }
    return prefFolder;
}

void SetDataFolderOverride(std::string folder) { overrideFolder = WithoutTrailingSlash(std::move(folder)); }

}  // namespace eng
