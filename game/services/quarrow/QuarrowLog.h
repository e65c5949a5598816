#pragma once
#include <string>

namespace quarrow {

enum class LogLevel { VERBOSE = 0, DEBUG = 1, WARNING = 2, ERROR = 3 };

// The service layer's diagnostic lines, each starting with "QuarrowSDK > ". Verbose and debug
// lines go to the information log, warnings and errors to their own.
void Log(const std::string& message, LogLevel level = LogLevel::DEBUG);
void Log(const std::string& message, int level);

}  // namespace quarrow
