#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/Script.h"
#include "engine/scene/Scene.h"

namespace eng {

// The subsystems a frame drives. The app fills them in; a test may leave any of them empty.
struct FrameSystems {
    std::function<void()> pumpEvents;          // platform events into the input state
    std::function<void(float dt)> physics;     // fixed steps for this frame's delta, contacts dispatched
    std::function<void()> render;              // draw the scene (empty when headless)
    std::function<void()> afterRender;         // screenshots, frame caps
};

// Owns the scene and runs frames in the one fixed order of the game (RunFrame):
//   1. platform events (and scripted input) -> input state
//   2. first-frame step of components not yet started (so an object created in a frame, or a
//      loaded scene, is set up before the physics of the next frame touches it)
//   3. physics at a fixed step; contact and trigger events dispatched after each step (a component
//      that has not had its first-frame step gets it before the event reaches it)
//   4. first-frame step of components created during physics
//   5. per-frame step of every enabled component; sequences waiting a frame / seconds resume;
//      then every animator poses its bones
//   6. render; sequences waiting for the end of the frame resume
//   7. deferred destruction; a requested scene load replaces the scene
class Engine {
public:
    Engine();
    ~Engine();

    Scene& GetScene() { return *scene; }
    FrameSystems systems;
    Script* script = nullptr;  // optional scripted input

    // Loads the first scene at once.
    void LoadScene(const std::string& name);
    // Runs one frame with the given scaled delta (seconds).
    void RunFrame(float dt);
    bool QuitRequested() const { return quit; }
    void RequestQuit() { quit = true; }

    static Engine* Current() { return current; }

private:
    std::unique_ptr<Scene> scene;
    bool quit = false;
    static inline Engine* current = nullptr;
};

}  // namespace eng
