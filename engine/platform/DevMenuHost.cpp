/*
 * Runs Dear ImGui on top of SDL and OpenGL. Events arrive through the hook set on the window, go
 * to ImGui's SDL backend and are also recorded as a pointer state, which the next Draw hands to
 * ImGui before the builder runs. ImGui is set up on the first Enable(true) and stays alive when
 * disabled, so later toggles only flip a flag.
 */
#include "engine/platform/DevMenuHost.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/platform/Window.h"

namespace eng {

DevMenuHost::DevMenuHost(Window& w) : window(w) {
    window.SetEventHook([this](const SDL_Event& e) { return handleEvent(e); });
}

DevMenuHost::~DevMenuHost() {
    // The hook's lambda captures this, so it is cleared first, even when ImGui was never set up.
    window.SetEventHook(nullptr);
    if (!initialised) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void DevMenuHost::setUp() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No imgui.ini next to the game: the menu's layout is not worth a file.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window.Native(), window.GlContext());
    ImGui_ImplOpenGL3_Init("#version 300 es");
    initialised = true;
}

void DevMenuHost::Enable(bool on) {
    if (on && !initialised) setUp();
    enabled = on;
}

bool DevMenuHost::CapturingInput() const {
    if (!enabled || !initialised) return false;
    const ImGuiIO& io = ImGui::GetIO();
    return io.WantCaptureMouse || io.WantCaptureKeyboard;
}

bool DevMenuHost::handleEvent(const SDL_Event& e) {
    if (!enabled || !initialised) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            glm::ivec2 size = window.Size();
            // SDL gives finger positions as fractions of the window: x 0.5 in a window 800 wide
            // becomes 400.
            pointerX = e.tfinger.x * float(size.x);
            pointerY = e.tfinger.y * float(size.y);
            pointerSeen = true;
            if (e.type == SDL_FINGERDOWN) pointerPressed = true;
            pointerHeld = e.type != SDL_FINGERUP;
            return io.WantCaptureMouse;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can mirror a touch as mouse events; the finger cases have already recorded it,
            // so these leave the pointer alone.
            if (e.button.which == SDL_TOUCH_MOUSEID) return io.WantCaptureMouse;
            pointerX = float(e.button.x);
            pointerY = float(e.button.y);
            pointerSeen = true;
            if (e.button.button == SDL_BUTTON_LEFT) {
                if (e.type == SDL_MOUSEBUTTONDOWN) pointerPressed = true;
                pointerHeld = e.type == SDL_MOUSEBUTTONDOWN;
            }
            return io.WantCaptureMouse;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                pointerX = float(e.motion.x);
                pointerY = float(e.motion.y);
                pointerSeen = true;
            }
            return io.WantCaptureMouse;
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void DevMenuHost::applyPointer() {
    if (!pointerSeen) return;
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(pointerX, pointerY);
    // A press and release that both arrive between two frames leave pointerHeld false but
    // pointerPressed true, so ImGui sees the button down for this frame and up in the next.
    io.MouseDown[0] = pointerHeld || pointerPressed;
    pointerPressed = false;
}

void DevMenuHost::Draw(int width, int height) {
    if (!enabled || !initialised) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Must follow the SDL backend's new frame, which writes its own mouse state, and precede
    // ImGui::NewFrame, which reads the result.
    applyPointer();
    ImGui::NewFrame();
    if (builder) builder();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace eng
