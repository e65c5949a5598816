#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Collects the trace events written while it lives.
class TraceRecorder {
public:
    TraceRecorder();
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // The events of one name, in order.
    std::vector<nlohmann::json> Named(const std::string& name) const;

private:
    static void record(void* user, const nlohmann::json& event);
    std::vector<nlohmann::json> events;
};
