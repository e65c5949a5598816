#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace sdk {

// Where the offline analytics and attribution SDKs send their events: one JSON line each in
// "analytics.jsonl" in the data folder (moved to "analytics.1.jsonl" once it passes 1 MB) and an
// `analytics` line in the trace. Nothing leaves the machine.
class EventLog {
public:
    static constexpr size_t RotateBytes = 1024 * 1024;
    static void Append(const std::string& service, nlohmann::json event);
    static std::string Path();
};

}  // namespace sdk
