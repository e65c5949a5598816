/*
 * Registers the recorder itself as the listener's user pointer, which the static callback casts
 * back to append a copy of each event; the destructor unregisters it so that no later event
 * reaches a dead object.
 */
#include "tests/engine/audio/TraceRecorder.h"

#include "engine/core/Trace.h"

TraceRecorder::TraceRecorder() { eng::Trace::SetListener(&TraceRecorder::record, this); }

TraceRecorder::~TraceRecorder() { eng::Trace::SetListener(nullptr, nullptr); }

std::vector<nlohmann::json> TraceRecorder::Named(const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
        if (e.value("ev", "") == name) out.push_back(e);
    return out;
}

void TraceRecorder::record(void* user, const nlohmann::json& event) {
    static_cast<TraceRecorder*>(user)->events.push_back(event);
}
