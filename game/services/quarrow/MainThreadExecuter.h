#pragma once
#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "game/services/quarrow/ActionQueue.h"

// Runs callbacks that other threads hand over on the frame thread, in the next frame. It sits on
// the hidden persistent object "__QuarrowMainThreadExecuter", made by Initialize() on the frame
// thread before any native call can queue anything.
class MainThreadExecuter : public eng::Component {
    SH_COMPONENT(MainThreadExecuter)
public:
    static void Reflect(eng::Fields<MainThreadExecuter>& f) {}

    static constexpr const char* ObjectName = "__QuarrowMainThreadExecuter";

    // Frame thread only: makes the executer if there is none yet.
    static void Initialize();
    static bool Initialized() { return queue != nullptr; }
    // Any thread: queues an action for the next frame. `target`, when given, must still exist when
    // the action runs, else the action is dropped (its receiver went with a scene). Queuing before
    // Initialize() is an error (logged; the action is dropped).
    static void RunInUpdate(std::function<void()> action, std::weak_ptr<const void> target = {});

    void OnUpdate() override;
    void OnDestroy() override;

private:
    // Lives as long as the program: a late native callback never meets a dead queue.
    static inline std::shared_ptr<quarrow::ActionQueue> queue;
    static inline MainThreadExecuter* instance = nullptr;
};
