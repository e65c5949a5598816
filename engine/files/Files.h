#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

// Plain file operations for persistent data. None of them throws; failures come back as false /
// nullopt with a message in *error (errno text and the path).
class Files {
public:
    static bool Exists(const std::string& path);

    // The whole file, or nullopt when it cannot be opened or read, is not a regular file (a
    // folder, a device such as /dev/zero, a pipe; links are followed), or holds more than maxBytes.
    // Nothing beyond maxBytes is ever read.
    static std::optional<std::vector<uint8_t>> ReadAll(const std::string& path, std::string* error = nullptr,
                                                       uint64_t maxBytes = UINT64_MAX);

    // Replaces the file at `path` with `bytes` so that a crash at any moment leaves either the old
    // file or the new one, never a mix: writes a temporary file in the same folder, flushes it,
    // fsyncs it, renames it over `path` and fsyncs the folder. `durable` false skips both fsyncs
    // (still atomic against a crash of the program, not against a power cut). The temporary file
    // is removed on failure; one left by a killed process has a name of the form
    // "<name>.tmp-<pid>-<n>", is never read, and RemoveStaleTemporaries clears it.
    static bool WriteAtomically(const std::string& path, std::span<const uint8_t> bytes, bool durable = true,
                                std::string* error = nullptr);

    // Removes the temporary files WriteAtomically left for `path` when a process was killed
    // mid-write (those whose process no longer runs). Returns how many it removed.
    static int RemoveStaleTemporaries(const std::string& path);

    // Moves a file out of the way without deleting it: renames it to
    // "<path>.<tag>-YYYYMMDD-HHMMSS" (local time; "-2", "-3"... appended if that name is taken).
    // Returns the new path, or nullopt when the rename failed.
    static std::optional<std::string> KeepAside(const std::string& path, const std::string& tag,
                                                std::string* error = nullptr);

    // Creates the folder and its missing parents.
    static bool MakeFolders(const std::string& path, std::string* error = nullptr);
};

}  // namespace eng
