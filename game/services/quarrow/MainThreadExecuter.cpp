/*
 * Hands callbacks from any thread to the frame thread through a shared queue, which a persistent
 * component drains in its update. Initialize has to run first, because it makes both the queue and
 * the component.
 */
#include "game/services/quarrow/MainThreadExecuter.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/services/quarrow/QuarrowLog.h"

void MainThreadExecuter::Initialize() {
    if (instance) return;
    eng::Scene* scene = eng::Scene::Current();
    // With no current scene a first call makes nothing, the queue included, so Initialized() stays
    // false and a later call can try again.
    if (!scene) return;
    if (!queue) queue = std::make_shared<quarrow::ActionQueue>();
    eng::Object* o = scene->Create(ObjectName);
    o->SurviveLoads();
    instance = o->Add<MainThreadExecuter>();
}

void MainThreadExecuter::RunInUpdate(std::function<void()> action, std::weak_ptr<const void> target) {
    std::shared_ptr<quarrow::ActionQueue> q = queue;
    if (!q) {
        quarrow::Log("MainThreadExecuter must be initialized on the main thread before use", quarrow::LogLevel::ERROR);
        return;
    }
    // An empty weak pointer (no target named) compares equivalent to a default one.
    const bool noTarget = !target.owner_before(std::weak_ptr<const void>{}) &&
                          !std::weak_ptr<const void>{}.owner_before(target);
    if (noTarget) {
        q->Push(std::move(action));
        return;
    }
    q->Push([action = std::move(action), target = std::move(target)] {
        // Checked when the action runs, not when it is queued, since the target may go in between.
        if (!target.expired()) action();
    });
}

void MainThreadExecuter::OnUpdate() {
    if (queue) queue->Drain();
}

void MainThreadExecuter::OnDestroy() {
    if (instance == this) instance = nullptr;
}
