#include "engine/core/Trace.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"

namespace eng {
namespace {
FILE* traceFile = nullptr;
Trace::Listener listener = nullptr;
void* listenerUser = nullptr;
}  // namespace

bool Trace::Open(const std::string& path) {
    Close();
    traceFile = std::fopen(path.c_str(), "w");
    return traceFile != nullptr;
}

void Trace::Close() {
    if (traceFile) std::fclose(traceFile);
    traceFile = nullptr;
}

bool Trace::Enabled() { return traceFile != nullptr || listener != nullptr; }

void Trace::SetListener(Listener l, void* user) {
    listener = l;
    listenerUser = user;
}

void Trace::Event(std::string_view name, nlohmann::json fields) {
    if (!Enabled()) return;
    // The fields become the event (taken over, not copied: a smash sends hundreds of events in
    // one frame); the common keys go in beside them, a field of the same name winning as before.
    nlohmann::json ev = fields.is_object() ? std::move(fields) : nlohmann::json::object();
    // Rounded to the microsecond so traces of identical runs compare byte for byte.
    ev.emplace("t", std::round(Time::time * 1e6) / 1e6);
    ev.emplace("frame", Time::frameCount);
    ev.emplace("ev", std::string(name));
    if (listener) listener(listenerUser, ev);
    if (traceFile) {
        std::string line = ev.dump();
        std::fputs(line.c_str(), traceFile);
        std::fputc('\n', traceFile);
        std::fflush(traceFile);
    }
}

}  // namespace eng
