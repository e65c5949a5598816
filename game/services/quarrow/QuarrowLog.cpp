/*
 * Prefixes the layer's messages and sends them to the engine log at the matching severity, verbose
 * and debug both as info.
 */
#include "game/services/quarrow/QuarrowLog.h"

#include "engine/core/Log.h"

namespace quarrow {

void Log(const std::string& message, int level) {
    const std::string line = "QuarrowSDK > " + message;
    switch (level) {
    case int(LogLevel::VERBOSE):
    case int(LogLevel::DEBUG): eng::Log::Info(line); break;
    case int(LogLevel::WARNING): eng::Log::Warn(line); break;
    case int(LogLevel::ERROR): eng::Log::Error(line); break;
    // An integer outside the enum is reported as an error naming that number, in place of the
    // message.
    default: eng::Log::Error("QuarrowSDK > invalid log level " + std::to_string(level)); break;
    }
}

void Log(const std::string& message, LogLevel level) { Log(message, int(level)); }

}  // namespace quarrow
