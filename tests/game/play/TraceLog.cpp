/*
 * Registers the log as the trace's listener for its lifetime and answers queries from the stored
 * copies of events.
 */
#include "tests/game/play/TraceLog.h"

#include "engine/core/Trace.h"

TraceLog::TraceLog() { eng::Trace::SetListener(&TraceLog::record, this); }

// Unregisters, so the trace keeps no pointer to a destroyed log.
TraceLog::~TraceLog() { eng::Trace::SetListener(nullptr, nullptr); }

std::vector<nlohmann::json> TraceLog::Named(const std::string& name) const {
    std::vector<nlohmann::json> out;
    // An event without an ev field counts as having an empty name.
    for (const auto& e : events)
        if (e.value("ev", "") == name) out.push_back(e);
    return out;
}

std::vector<std::string> TraceLog::Names() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.value("ev", ""));
    return out;
}

void TraceLog::record(void* user, const nlohmann::json& event) { static_cast<TraceLog*>(user)->events.push_back(event); }
