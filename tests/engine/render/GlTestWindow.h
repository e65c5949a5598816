#pragma once
#include <cstdlib>
#include <string>

#include "engine/platform/Window.h"

namespace testing_gl {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

// One offscreen window (EGL, no display needed) with its GL context, shared by the GL tests of
// this program. Returns nullptr and fills `error` when no context can be made; the tests then
// fail with that message rather than skip, since a renderer that cannot start is a failure.
inline eng::Window* TestWindow(std::string& error) {
    // Never closed: closing unloads the GL driver, whose own allocations then look like leaks
    // to the sanitizer builds.
    static eng::Window* window = nullptr;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // Offscreen EGL unless asked for another driver (SH_TEST_VIDEODRIVER=x11 under Xvfb).
        const char* driver = std::getenv("SH_TEST_VIDEODRIVER");
        setenv("SDL_VIDEODRIVER", driver ? driver : "offscreen", 1);
        eng::WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.vsync = false;
        config.maxFps = 0;
        config.msaaSamples = 4;
        try {
            window = new eng::Window(config);
        } catch (const eng::PlatformError& e) {
            failure = e.what();
        }
    }
    error = failure;
    return window;
}

}  // namespace testing_gl
