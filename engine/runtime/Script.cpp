#include "engine/runtime/Script.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/input/Input.h"

namespace eng {
namespace {
// A swipe's finger rests this long at the end before it lifts.
constexpr double kTapHold = 1.0 / 60.0;
constexpr int kScriptFinger = 0;

glm::vec2 readPoint(const nlohmann::json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw std::runtime_error(where + ": expected a point [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}
}  // namespace

Script Script::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open script file '" + path + "'");
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

Script Script::Parse(const std::string& text, const std::string& name) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        throw std::runtime_error(name + ": not valid JSON: " + e.what());
    }
    if (!j.is_object()) throw std::runtime_error(name + ": expected an object with \"events\"");
    Script s;
    if (j.contains("screen")) s.screen = readPoint(j["screen"], name + ": screen");
    if (s.screen.x <= 0 || s.screen.y <= 0) throw std::runtime_error(name + ": screen size must be positive");
    if (!j.contains("events") || !j["events"].is_array()) throw std::runtime_error(name + ": expected an \"events\" array");
    // Every step first, then one stable sort: linear in the events apart from the sort.
    s.batching = true;
    int i = 0;
    for (const auto& e : j["events"]) {
        std::string where = name + ": event " + std::to_string(i++);
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number()) throw std::runtime_error(where + ": needs a time \"t\"");
        double t = e["t"].get<double>();
        if (t < 0) throw std::runtime_error(where + ": time must not be negative");
        if (e.contains("tap")) {
            s.AddTap(t, readPoint(e["tap"], where + ": tap"));
        } else if (e.contains("swipe")) {
            const auto& sw = e["swipe"];
            if (!sw.is_array() || sw.size() != 2) throw std::runtime_error(where + ": swipe needs [[x, y], [x, y]]");
            double d = e.value("duration", 0.3);
            if (d <= 0) throw std::runtime_error(where + ": duration must be positive");
            s.AddSwipe(t, readPoint(sw[0], where + ": swipe"), readPoint(sw[1], where + ": swipe"), d);
        } else {
            throw std::runtime_error(where + ": expected \"tap\" or \"swipe\"");
        }
    }
    s.batching = false;
    std::stable_sort(s.steps.begin(), s.steps.end(), [](const Step& x, const Step& y) { return x.t < y.t; });
    return s;
}

void Script::AddTap(double t, glm::vec2 p) {
    glm::vec2 q = toInput(p);
    // Down and up at the same moment, one after the other: the input shows the press in one frame
    // and the release in the next, and a second tap at the same moment waits behind this one.
    addStep({t, Kind::Down, q});
    addStep({t, Kind::Up, q});
}

void Script::AddSwipe(double t, glm::vec2 from, glm::vec2 to, double duration) {
    glm::vec2 a = toInput(from), b = toInput(to);
    addStep({t, Kind::Down, a});
    const int moves = std::max(2, int(duration * 60.0));
    for (int k = 1; k <= moves; ++k) {
        double f = double(k) / moves;
        addStep({t + duration * f, Kind::Move, a + (b - a) * float(f)});
    }
    addStep({t + duration + kTapHold, Kind::Up, b});
}

void Script::addStep(const Step& s) {
    if (batching) {
        steps.push_back(s);
        return;
    }
    // Into the steps not yet fed, after every step of the same time: the order a stable sort of
    // everything added would give, without sorting the rest again.
    auto at = std::upper_bound(steps.begin() + long(next), steps.end(), s.t,
                               [](double t, const Step& x) { return t < x.t; });
    steps.insert(at, s);
}

void Script::Feed(double now) {
    // Every step due goes to the input in order; a press or release that this frame cannot show
    // (a second tap within the same frame) waits there for the next frame, so none is lost.
    while (next < steps.size() && steps[next].t <= now + 1e-9) {
        const Step& s = steps[next];
        switch (s.kind) {
            case Kind::Down: Input::PointerDown(kScriptFinger, s.position); break;
            case Kind::Move: Input::PointerMove(kScriptFinger, s.position); break;
            case Kind::Up: Input::PointerUp(kScriptFinger, s.position); break;
        }
        ++next;
    }
}

}  // namespace eng
