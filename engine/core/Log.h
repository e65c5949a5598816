#pragma once
#include <string>
#include <string_view>

namespace eng {

// The diagnostic log: every line goes to stderr and, once a data folder is known, to a log file there.
class Log {
public:
    static void Info(std::string_view line);
    static void Warn(std::string_view line);
    static void Error(std::string_view line);
    // Opens (appends to) a log file; lines before this call go to stderr only.
    static void OpenFile(const std::string& path);
    static void SetQuiet(bool quiet);
};

}  // namespace eng
