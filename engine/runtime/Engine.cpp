#include "engine/runtime/Engine.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace eng {

Engine::Engine() : scene(std::make_unique<Scene>()) {
    current = this;
    Scene::SetCurrent(scene.get());
}

Engine::~Engine() {
    scene.reset();
    if (current == this) current = nullptr;
}

void Engine::LoadScene(const std::string& name) { scene->LoadNow(name); }

void Engine::RunFrame(float dt) {
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::unscaledTime += dt;
    Time::time += double(Time::deltaTime);
    ++Time::frameCount;
    Scene::SetCurrent(scene.get());

    // 1. input
    Input::BeginFrame();
    if (systems.pumpEvents) systems.pumpEvents();
    if (script) script->Feed(Time::unscaledTime);

    // 2. physics
    if (systems.physics) systems.physics(Time::deltaTime);

    // 3. first-frame steps
    scene->RunStarts();

    // 4. per-frame steps, then sequences waiting a frame or a number of seconds
    scene->RunUpdates();
    scene->RunFrameWaits();
    // 4b. animation: every animator poses its bones for this frame's render
    Animator::UpdateAll(*scene, Time::deltaTime);

    // 5. render, then end-of-frame sequences
    if (systems.render) systems.render();
    scene->RunEndOfFrame();
    if (systems.afterRender) systems.afterRender();

    // 6. deferred destruction and scene loads
    scene->RunDeferred();
}

}  // namespace eng
