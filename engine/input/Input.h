#pragma once
#include <glm/vec2.hpp>
#include <vector>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left, y up
    glm::vec2 deltaPosition{0.0f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Touch state as the game reads it, one snapshot per frame. The platform layer (real fingers,
// the mouse as one finger on desktop) and scripted input feed the same calls, so a scripted
// tap travels the same path as a real one.
class Input {
public:
    // ----- read by the game -----
    static int TouchCount();
    static Touch GetTouch(int index);
    static inline bool multiTouchEnabled = false;
    // Primary button (first finger down), for code that reads a button rather than touches.
    static bool PrimaryButton();
    // The Android back key (Escape on desktop) was pressed this frame.
    static bool BackPressed();
    static glm::vec2 ScreenSize() { return screenSize; }
    static void SetScreenSize(glm::vec2 s) { screenSize = s; }

    // ----- fed by the platform layer or a script (positions in screen pixels, y up) -----
    static void PointerDown(int id, glm::vec2 position);
    static void PointerMove(int id, glm::vec2 position);
    static void PointerUp(int id, glm::vec2 position);
    static void Back();
    // Called once at the start of every frame, before feeding that frame's events:
    // ended touches are dropped, phases age (Began/Moved -> Stationary) and events held back
    // from earlier frames are applied.
    static void BeginFrame();
    // Events fed but not yet visible: a press or release that one frame's touch state cannot show
    // (a finger pressed again in the frame it was released, ...) waits for the next frame, and
    // every later event waits behind it, so a storm of presses reaches the game in order.
    static size_t PendingEvents() { return pending.size(); }
    static void Reset();

private:
    struct Finger {
        Touch touch;
        glm::vec2 lastFramePosition{0.0f};
        bool endedPending = false;
    };
    enum class EventKind { Down, Move, Up };
    struct Event {
        EventKind kind;
        int id;
        glm::vec2 position;
    };
    // Applies the event if this frame can show it; false if it has to wait.
    static bool apply(const Event& e);
    static Finger* find(int id);
    static inline std::vector<Finger> fingers;
    static inline std::vector<Event> pending;
    static inline glm::vec2 screenSize{1080.0f, 1920.0f};
    static inline bool backPressed = false;
};

}  // namespace eng
