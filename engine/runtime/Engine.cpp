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

    // 2. first-frame steps of everything created since the last frame (a loaded scene, objects
    //    made by last frame's steps), so that no contact of this frame reaches an object that is
    //    not set up yet
    scene->RunStarts();

    // 3. physics; an object created during it (by a contact handler) is set up before any event
    //    of a later step reaches it (Object::SendContact / SendTrigger)
    if (systems.physics) systems.physics(Time::deltaTime);

    // 4. first-frame steps of what physics created
    scene->RunStarts();

    // 5. per-frame steps, then sequences waiting a frame or a number of seconds
    scene->RunUpdates();
    scene->RunFrameWaits();
    //    then animation: every animator poses its bones for this frame's render
    Animator::UpdateAll(*scene, Time::deltaTime);

    // 6. render, then end-of-frame sequences
    if (systems.render) systems.render();
    scene->RunEndOfFrame();
    if (systems.afterRender) systems.afterRender();

    // 7. deferred destruction and scene loads
    scene->RunDeferred();
}

}  // namespace eng
