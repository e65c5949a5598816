/*
 * Opens a window with an OpenGL ES 3.0 context through SDL, turns SDL's events into calls on Input
 * and AppFocus, and paces the frames. The constructor starts SDL's video before createWindow, and
 * the destructor undoes these in reverse. Each frame PumpEvents offers an event to the hook first
 * and then to handleEvent, which converts positions to drawable pixels and finger ids to small
 * pointer ids. The pointers list and mouseDown carry the presses in progress from one event to the
 * next. Present swaps the buffers and measures the frame cap from lastPresent.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/AppFocus.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/GraphicsDevices.h"

namespace eng {

namespace {
// The mouse plays one finger on desktop; it gets a key no SDL finger id uses.
constexpr int64_t kMouseFinger = INT64_MIN;

// SDL reads these attributes when the window and the context are created, so createWindow calls
// this before each attempt. The reset clears what an earlier attempt or other code left behind.
void setContextAttributes(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The outline pass marks outlined objects in the stencil buffer.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}
}  // namespace

Window::Window(const WindowConfig& config) : maxFps(config.maxFps) {
    // We turn the mouse into a finger ourselves; SDL's own translations either way would
    // give every click twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Android's back button then arrives as a key event, SDL_SCANCODE_AC_BACK, which handleEvent
    // passes to Input::Back.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw PlatformError(std::string("cannot start SDL video: ") + SDL_GetError());
    try {
        createWindow(config);
    } catch (...) {
        // A constructor that throws gets no destructor call, so SDL's subsystems are given back
        // here before the error goes on.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw;
    }
    // Starts the frame clock now, so that the first Present measures from the opening of the
    // window.
    lastPresent = SDL_GetPerformanceCounter();
    if (config.reportsScreenSize) screenSizeChanged();
}

void Window::createWindow(const WindowConfig& config) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // Multisampling is a nicety: a driver that refuses it still gets a window without it, and a
    // machine that can only draw on the CPU is not asked for it (see msaaOnSoftwareRasteriser).
    int wanted = config.msaaSamples;
    // The devices are queried only when multisampling is wanted and the config does not insist on
    // it.
    const bool softwareOnly = wanted > 0 && !config.msaaOnSoftwareRasteriser && GraphicsDevices::OfThisMachine().SoftwareOnly();
    if (softwareOnly) wanted = 0;
    std::string lastError;
    // With wanted at 4 this tries 4 samples and then 0. A negative count is skipped, which leaves
    // the plain attempt.
    for (int samples : {wanted, 0}) {
        if (samples < 0) continue;
        setContextAttributes(samples);
        window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  config.width, config.height, flags);
        if (!window) {
            lastError = std::string("cannot open a window: ") + SDL_GetError();
            continue;
        }
        context = SDL_GL_CreateContext(window);
        if (context) {
            msaaSamples = samples;
            break;
        }
        // The window was made with the attributes of this attempt, so it is destroyed too and the
        // next attempt starts from a new one. lastError keeps the latest reason for the exception
        // below.
        lastError = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        window = nullptr;
        if (samples == 0) break;
    }
    if (!window || !context)
        throw PlatformError(lastError + " (video driver: " +
                            (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") + ")");
    if (SDL_GL_MakeCurrent(window, context) != 0)
        throw PlatformError(std::string("cannot make the GL context current: ") + SDL_GetError());
    // Adaptive vsync where the driver has it, plain vsync otherwise; neither is fatal.
    if (config.vsync) {
        // An interval of -1 asks for adaptive vsync: a frame that misses the refresh is shown at
        // once instead of waiting for the next one.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    Log::Info(std::string("window: ") + std::to_string(config.width) + "x" + std::to_string(config.height) +
              " on " + SDL_GetCurrentVideoDriver() + ", msaa " + std::to_string(msaaSamples) +
              (softwareOnly ? " (no GPU here: a software rasteriser draws one sample a pixel)" : ""));
}

Window::~Window() {
    // The context goes before the window it was made for, and both go before SDL's video stops.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::Size() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {w, h};
}

void Window::screenSizeChanged() {
    glm::ivec2 d = DrawableSize();
    Input::SetScreenSize(glm::vec2(d));
}

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // An event the hook claims skips handleEvent altogether, so a hook that returns true for a
        // quit or resize event also stops quitRequested or the screen size from being updated.
        if (eventHook && eventHook(e)) continue;
        handleEvent(e);
    }
}

glm::vec2 Window::mouseToPixels(int x, int y) const {
    // Mouse positions are in window points from the top-left; Input wants drawable pixels
    // from the bottom-left.
    glm::vec2 size = glm::vec2(Size());
    glm::vec2 drawable = glm::vec2(DrawableSize());
    // In a 540x960 window with a 1080x1920 drawable the scale is 2, so the mouse at (100, 200)
    // becomes (200, 1520). A window with no area gets a scale of 1 to avoid dividing by zero.
    glm::vec2 scale = size.x > 0 && size.y > 0 ? drawable / size : glm::vec2(1.0f);
    return {float(x) * scale.x, drawable.y - float(y) * scale.y};
}

// SDL gives finger positions as fractions of the window from the top-left. On a 1080x1920 drawable
// (0.25, 0.25) becomes (270, 1440), with y counted from the bottom.
glm::vec2 Window::fingerToPixels(float x, float y) const {
    glm::vec2 drawable = glm::vec2(DrawableSize());
    return {x * drawable.x, (1.0f - y) * drawable.y};
}

// Finds the small id of a finger that is down. An unknown finger gets a new id if create is set,
// otherwise -1. With ids 0 and 1 in use, lifting the first finger frees 0 for the next one while
// the second keeps 1.
int Window::pointerIdFor(int64_t sdlFinger, bool create) {
    for (auto& [key, id] : pointers)
        if (key == sdlFinger) return id;
    if (!create) return -1;
    // The lowest id not in use, so that the first finger down is always 0.
    int id = 0;
    while (std::any_of(pointers.begin(), pointers.end(), [id](auto& p) { return p.second == id; })) ++id;
    pointers.emplace_back(sdlFinger, id);
    return id;
}

void Window::releasePointerId(int64_t sdlFinger) {
    pointers.erase(std::remove_if(pointers.begin(), pointers.end(), [sdlFinger](auto& p) { return p.first == sdlFinger; }),
                   pointers.end());
}

void Window::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            // SIZE_CHANGED also comes when code changes the size, RESIZED when the user or the
            // system does.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                screenSizeChanged();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) AppFocus::Gained();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) AppFocus::Lost();
            break;
        case SDL_KEYDOWN:
            // Key repeats are ignored, so holding the key down counts as one Back.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
                Input::Back();
            break;
        case SDL_FINGERDOWN: {
            int id = pointerIdFor(int64_t(e.tfinger.fingerId), true);
            Input::PointerDown(id, fingerToPixels(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION: {
            // A finger whose press did not get here, for instance because the hook took it, has no
            // id, and its movement is dropped.
            int id = pointerIdFor(int64_t(e.tfinger.fingerId), false);
            if (id >= 0) Input::PointerMove(id, fingerToPixels(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            int id = pointerIdFor(int64_t(e.tfinger.fingerId), false);
            if (id >= 0) Input::PointerUp(id, fingerToPixels(e.tfinger.x, e.tfinger.y));
            // Released after PointerUp, so the id is not free for another finger until Input has
            // heard of the lift.
            releasePointerId(int64_t(e.tfinger.fingerId));
            break;
        }
        // Mouse events that SDL made up from a touch are skipped: the finger events carry them.
        case SDL_MOUSEBUTTONDOWN:
            // Only the left button acts as a finger, and a second press without a release between
            // them is ignored.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown) break;
            mouseDown = true;
            Input::PointerDown(pointerIdFor(kMouseFinger, true), mouseToPixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
            // While mouseDown is set the mouse already has its entry, so this returns the id given
            // at the press. Movement with no button held is not reported.
            Input::PointerMove(pointerIdFor(kMouseFinger, true), mouseToPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a press seen here is ignored, so Input gets no PointerUp that
            // lacks its PointerDown.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
            mouseDown = false;
            Input::PointerUp(pointerIdFor(kMouseFinger, true), mouseToPixels(e.button.x, e.button.y));
            releasePointerId(kMouseFinger);
            break;
        default:
            break;
    }
}

void Window::Present() {
    SDL_GL_SwapWindow(window);
    // At 60 fps a frame lasts 16.67 ms. If 5 ms have passed, the delay is 10 ms (10.67 cut to
    // whole milliseconds) and the loop spins for the rest. Time spent waiting for vsync in the
    // swap counts as elapsed.
    if (maxFps > 0) {
        const double frequency = double(SDL_GetPerformanceFrequency());
        const double frameSeconds = 1.0 / double(maxFps);
        double elapsed = double(SDL_GetPerformanceCounter() - lastPresent) / frequency;
        // Sleep most of the remainder, then spin the last millisecond: SDL_Delay is coarse.
        if (elapsed + 0.002 < frameSeconds) SDL_Delay(Uint32((frameSeconds - elapsed - 0.001) * 1000.0));
        while (double(SDL_GetPerformanceCounter() - lastPresent) / frequency < frameSeconds) {
        }
    }
    // Taken after the wait, so a late frame is not made up for by shortening the next one.
    lastPresent = SDL_GetPerformanceCounter();
}

bool Window::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warn("cannot open link " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
