#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/platform/PlatformError.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

struct WindowConfig {
    std::string title = "Shatterhouse";
    // Window size in screen points; portrait 9:16 like the phone.
    int width = 540;
    int height = 960;
    bool fullscreen = false;  // desktop-sized borderless fullscreen (--fullscreen)
    bool resizable = true;
    bool highDpi = true;      // ask for a drawable at the display's real pixel density
    bool vsync = true;
    int maxFps = 60;          // frame cap applied in Present(); 0 = uncapped
    int msaaSamples = 4;      // 0 = no multisampling; falls back to none if the driver refuses
    // A software rasteriser (Mesa's llvmpipe on a machine without a GPU) shows one sample of
    // each pixel when the frame is presented or read back, so multisampling there smooths no
    // edge; yet asking for it costs a shader compile when the context is made (~50 ms on one
    // core) and four times the colour and depth memory to clear every frame. The window asks
    // for it only where a GPU draws, unless this is set.
    bool msaaOnSoftwareRasteriser = false;
    // Whether opening the window tells Input the screen size at once. The game opens its window
    // while the scene loads on another thread and reports the size itself once that is done.
    bool reportsScreenSize = true;
};

// The game's window with an OpenGL ES 3.0 context, and the translation of SDL's events into
// eng::Input. Works under X11/Xvfb and with SDL_VIDEODRIVER=offscreen (EGL, no display).
// Headless runs never create one.
class Window {
public:
    // Opens the window and makes its GL context current; throws PlatformError when either fails.
    explicit Window(const WindowConfig& config = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Feeds this frame's SDL events to Input (call after Input::BeginFrame()).
    void PumpEvents();
    // Shows the frame just rendered, then waits so that frames come no faster than maxFps.
    void Present();

    // The window was closed (or RequestQuit was called).
    bool QuitRequested() const { return quitRequested; }
    void RequestQuit() { quitRequested = true; }

    // The GL drawable in pixels (larger than Size() on high-DPI displays); also Input's screen size.
    glm::ivec2 DrawableSize() const;
    // The window in screen points, as the OS measures it.
    glm::ivec2 Size() const;
    int MsaaSamples() const { return msaaSamples; }
    // Tells Input the drawable size (done by every resize, and on opening unless told not to).
    void ReportScreenSize() { screenSizeChanged(); }

    // Something that wants raw SDL events first (the developer menu). Returning true keeps
    // the event from the game's input.
    using EventHook = std::function<bool(const SDL_Event& event)>;
    void SetEventHook(EventHook hook) { eventHook = std::move(hook); }

    SDL_Window* Native() const { return window; }
    void* GlContext() const { return context; }

    // Opens a link in the system's browser or store app (SDL_OpenURL, never a shell).
    static bool OpenURL(const std::string& url);

private:
    void createWindow(const WindowConfig& config);
    void handleEvent(const SDL_Event& e);
    glm::vec2 mouseToPixels(int x, int y) const;
    glm::vec2 fingerToPixels(float x, float y) const;
    int pointerIdFor(int64_t sdlFinger, bool create);
    void releasePointerId(int64_t sdlFinger);
    void screenSizeChanged();

    SDL_Window* window = nullptr;
    void* context = nullptr;
    EventHook eventHook;
    bool quitRequested = false;
    int maxFps = 0;
    int msaaSamples = 0;
    uint64_t lastPresent = 0;
    // SDL finger ids (and the mouse, under kMouseFinger) mapped to the small ids Input uses.
    std::vector<std::pair<int64_t, int>> pointers;
    bool mouseDown = false;
};

}  // namespace eng
