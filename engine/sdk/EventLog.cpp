/*
 * Appends each event as one JSON line to a log file in the data folder, stamped with service and
 * time, and repeats it in the trace without the time.
 */
#include "engine/sdk/EventLog.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/files/DataFolder.h"

namespace sdk {

std::string EventLog::Path() { return eng::DataFolder() + "/analytics.jsonl"; }

void EventLog::Append(const std::string& service, nlohmann::json event) {
    event["service"] = service;
    event["t"] = eng::Time::unscaledTime;
    const std::string line = event.dump() + "\n";
    const std::string path = Path();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The new line counts too: 1,048,500 bytes plus a 100-byte line moves the file first. A
    // missing file sets `ec` and skips this.
    if (!ec && size + line.size() > RotateBytes) {
        const std::string older = eng::DataFolder() + "/analytics.1.jsonl";
        std::filesystem::remove(older, ec);
        std::filesystem::rename(path, older, ec);
    }
    if (std::FILE* f = std::fopen(path.c_str(), "ab")) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
    }
    nlohmann::json traced = event;
    traced.erase("t");
    eng::Trace::Event("analytics", traced);
}

}  // namespace sdk
