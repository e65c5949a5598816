#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

// Timed taps and swipes for headless runs, fed through the same input state as real touches.
// File form (JSON):
//   {"screen": [1080, 1920],
//    "events": [ {"t": 1.0, "tap": [540, 1200]},
//                {"t": 2.5, "swipe": [[300, 1000], [800, 1000]], "duration": 0.3} ]}
// Positions are screen pixels of the virtual screen, origin top-left, y down (as in screenshots).
class Script {
public:
    // Throws std::runtime_error with a clear message on a malformed file.
    static Script Load(const std::string& path);
    static Script Parse(const std::string& text, const std::string& nameForMessages);

    glm::vec2 screen{1080.0f, 1920.0f};

    // Feeds every step due at `now` (seconds since start) into eng::Input.
    void Feed(double now);
    bool Finished() const { return next >= steps.size(); }
    size_t StepCount() const { return steps.size(); }

    // Adds a tap (down and up at t: seen as a press, then a release the next frame) at a screen point
    // given top-left; used by the autoplay bot. Steps are kept in time order as they are added.
    void AddTap(double t, glm::vec2 positionTopLeft);
    void AddSwipe(double t, glm::vec2 fromTopLeft, glm::vec2 toTopLeft, double duration);

private:
    enum class Kind { Down, Move, Up };
    struct Step {
        double t;
        Kind kind;
        glm::vec2 position;  // y-up pixels
    };
    void addStep(const Step& s);
    glm::vec2 toInput(glm::vec2 topLeft) const { return {topLeft.x, screen.y - topLeft.y}; }
    std::vector<Step> steps;
    size_t next = 0;
    bool batching = false;  // while parsing: append now, sort once at the end
};

}  // namespace eng
