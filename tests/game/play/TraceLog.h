#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Collects the trace events written while it lives, so a test can check what the game reported.
class TraceLog {
public:
    TraceLog();
    ~TraceLog();
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    // The events of one name, in order.
    std::vector<nlohmann::json> Named(const std::string& name) const;
    // The names of all events, in order (for checking what came before what).
    std::vector<std::string> Names() const;
    // Every event, in order.
    const std::vector<nlohmann::json>& All() const { return events; }
    void Clear() { events.clear(); }

private:
    static void record(void* user, const nlohmann::json& event);
    std::vector<nlohmann::json> events;
};
