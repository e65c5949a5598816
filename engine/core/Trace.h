#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

// Game events as JSON lines: {"t": seconds since start, "frame": n, "ev": name, ...fields}.
// Tests, benchmarks and anyone checking a run read them, so names stay stable once they exist.
class Trace {
public:
    // Returns false when the file cannot be opened.
    static bool Open(const std::string& path);
    static void Close();
    static bool Enabled();
    static void Event(std::string_view name, nlohmann::json fields = nlohmann::json::object());
    // Observers see every event (also with no file open); tests use this to check what happened.
    using Listener = void (*)(void* user, const nlohmann::json& event);
    static void SetListener(Listener listener, void* user);
};

}  // namespace eng
