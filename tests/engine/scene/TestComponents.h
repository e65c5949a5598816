/*
 * Supplies a component whose hooks and fields tests can observe. Hooks pass through note, which
 * appends "tag:hook" to a log shared by all instances, and Reflect ties JSON keys to members so
 * that templates can fill them.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"

// A component that records the order of the hooks it receives.
class Recorder : public eng::Component {
    SH_COMPONENT(Recorder)
public:
    explicit Recorder(std::string t = {}) : tag(std::move(t)) {}
    std::string tag;
    int hitPoints = 0;
    float speed = 0.0f;
    eng::Object* target = nullptr;
    Recorder* buddy = nullptr;
    std::vector<eng::Object*> parts;
    // Not owned, and null turns logging off. A test that sets it must reset it before its vector
    // dies, or later hooks write into a dead vector.
    static inline std::vector<std::string>* log = nullptr;
    static inline int liveCount = 0;     // class-wide: survives scene loads
    static inline int createdTotal = 0;

    static void Reflect(eng::Fields<Recorder>& f) {
        f.Field("tag", &Recorder::tag)
            .Field("hitPoints", &Recorder::hitPoints)
            .Field("speed", &Recorder::speed)
            .Field("target", &Recorder::target)
            .Field("buddy", &Recorder::buddy)
            .Field("parts", &Recorder::parts);
    }
    void OnCreate() override {
        // Counted in the hook, not the constructor, so OnCreate and OnDestroy must stay paired.
        ++liveCount;
        ++createdTotal;
        note("create");
    }
    void OnStart() override { note("start"); }
    void OnUpdate() override { note("update"); }
    void OnContact(const eng::Contact&) override { note("contact"); }
    void OnEnable() override { note("enable"); }
    void OnDisable() override { note("disable"); }
    void OnDestroy() override {
        --liveCount;
        note("destroy");
    }

private:
    void note(const char* what) {
        if (log) log->push_back(tag + ":" + what);
    }
};
