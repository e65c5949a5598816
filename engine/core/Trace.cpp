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
    nlohmann::json ev = nlohmann::json::object();
    // Rounded to the microsecond so traces of identical runs compare byte for byte.
    ev["t"] = std::round(Time::time * 1e6) / 1e6;
    ev["frame"] = Time::frameCount;
    ev["ev"] = std::string(name);
    if (fields.is_object()) {
        for (auto& [k, v] : fields.items()) ev[k] = v;
    }
    if (listener) listener(listenerUser, ev);
    if (traceFile) {
        std::string line = ev.dump();
        std::fputs(line.c_str(), traceFile);
        std::fputc('\n', traceFile);
        std::fflush(traceFile);
    }
}

}  // namespace eng
