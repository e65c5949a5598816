/*
 * Writes each line under one mutex, so lines from different threads do not mix, to stderr and to
 * the log file if one is open. Quiet mode silences stderr only.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {
std::mutex logMutex;
FILE* logFile = nullptr;
bool quiet = false;

void write(const char* level, std::string_view line) {
    std::lock_guard<std::mutex> lock(logMutex);
    if (!quiet) std::fprintf(stderr, "[%s] %.*s\n", level, int(line.size()), line.data());
    if (logFile) {
        std::fprintf(logFile, "[%s] %.*s\n", level, int(line.size()), line.data());
        // Keeps the file current should the program crash.
        std::fflush(logFile);
    }
}
}  // namespace

void Log::Info(std::string_view line) { write("info", line); }
void Log::Warn(std::string_view line) { write("warn", line); }
void Log::Error(std::string_view line) { write("error", line); }
void Log::SetQuiet(bool q) { quiet = q; }

void Log::OpenFile(const std::string& path) {
    // The lock write() takes, so no line goes to a file being closed. If opening fails, lines go
    // to stderr alone.
    std::lock_guard<std::mutex> lock(logMutex);
    if (logFile) std::fclose(logFile);
    logFile = std::fopen(path.c_str(), "a");
}

}  // namespace eng
