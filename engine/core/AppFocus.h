#pragma once

namespace eng {

// The application's focus as the platform reports it. A full-screen advertisement or a trip to
// another app takes the focus away; coming back bumps `gains`, which code that waits for an
// outside callback can watch.
struct AppFocus {
    static inline long gains = 0;
    static inline bool focused = true;
    static void Lost() { focused = false; }
    static void Gained() {
        focused = true;
        ++gains;
    }
};

}  // namespace eng
