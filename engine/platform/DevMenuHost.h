#pragma once
#include <functional>

union SDL_Event;

namespace eng {

class Window;

// Hosts Dear ImGui for the developer menu: fed SDL events by the Window, drawn on top of the
// frame as one of the renderer's overlays. Off by default; nothing of ImGui is set up until it
// is first enabled, so a normal run pays nothing for it.
//
//   DevMenuHost devMenu(window);
//   devMenu.SetBuilder([&] { ImGui::Begin("Rooms"); ...; ImGui::End(); });
//   renderer.AddOverlay([&](int w, int h) { devMenu.Draw(w, h); });
class DevMenuHost {
public:
    explicit DevMenuHost(Window& window);
    ~DevMenuHost();
    DevMenuHost(const DevMenuHost&) = delete;
    DevMenuHost& operator=(const DevMenuHost&) = delete;

    void Enable(bool on);
    bool Enabled() const { return enabled; }
    // Called every drawn frame between ImGui::NewFrame and ImGui::Render to build the windows.
    void SetBuilder(std::function<void()> build) { builder = std::move(build); }
    // Builds and draws the menu; does nothing while disabled. Fits Renderer::AddOverlay.
    void Draw(int width, int height);
    // Whether ImGui wanted the last pointer or key event (the game did not get it).
    bool CapturingInput() const;

private:
    bool handleEvent(const SDL_Event& e);
    void setUp();
    void applyPointer();

    Window& window;
    std::function<void()> builder;
    bool enabled = false;
    bool initialised = false;
    // The pointer as the events told it (window points). ImGui's SDL backend asks SDL for the
    // mouse instead, which knows nothing of fingers on a phone or of replayed events.
    bool pointerSeen = false;
    bool pointerHeld = false;
    bool pointerPressed = false;  // went down since the last frame (a click shorter than a frame)
    float pointerX = 0.0f;
    float pointerY = 0.0f;
};

}  // namespace eng
