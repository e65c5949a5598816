#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

// How curve values become a scale.
enum class SizeAnimationMode { ADD, APPLY, MULTIPLY };
SH_ENUM(SizeAnimationMode, "ADD", "APPLY", "MULTIPLY");

struct SizeAnimationCurve {
    eng::AnimationCurve x;
    eng::AnimationCurve y;
    eng::AnimationCurve z;
    static void Reflect(eng::Fields<SizeAnimationCurve>& f) {
        f.Field("x", &SizeAnimationCurve::x).Field("y", &SizeAnimationCurve::y).Field("z", &SizeAnimationCurve::z);
    }
};

// A reusable scale animation: curves over normalised time, a pass length, looping and mode.
struct SizeAnimationPresetData {
    SizeAnimationCurve curve;
    float duration = 1.0f;
    bool loop = true;
    SizeAnimationMode mode = SizeAnimationMode::ADD;
    static void Reflect(eng::Fields<SizeAnimationPresetData>& f) {
        f.Field("curve", &SizeAnimationPresetData::curve)
            .Field("duration", &SizeAnimationPresetData::duration)
            .Field("loop", &SizeAnimationPresetData::loop)
            .Field("mode", &SizeAnimationPresetData::mode);
    }
};
using SizeAnimationPreset = eng::DataAsset<SizeAnimationPresetData>;

// Animates the scale of its own object from curves: looping pulses and one-shot pops.
class SizeAnimation : public eng::Component {
    SH_COMPONENT(SizeAnimation)
public:
    SizeAnimationPreset* current = nullptr;
    std::vector<SizeAnimationPreset*> presets;
    SizeAnimationCurve curve;
    float duration = 1.0f;
    bool loop = true;
    SizeAnimationMode mode = SizeAnimationMode::ADD;
    bool playOnAwake = false;
    float intensity = 1.0f;
    float speed = 1.0f;
    bool overrideLoop = false;
    // Raised when a pass ends. A listener may subscribe, unsubscribe or clean from inside the
    // event: the event goes to the listeners subscribed when it was raised.
    struct Listener {
        uint64_t id;
        std::function<void()> call;
    };
    std::vector<Listener> onAnimationEnd;

    static void Reflect(eng::Fields<SizeAnimation>& f);

    void OnCreate() override;
    void OnUpdate() override;

    void Play(bool restart);
    void Play(SizeAnimationPreset* preset);
    void Play(const std::string& name);
    void Load(const SizeAnimationPreset* preset);
    void Pause() { playing = false; }
    void Restart() { timer = 0.0f; }
    void Stop();
    void SetSize(glm::vec3 newSize) { initialSize = newSize; }
    bool IsPlaying() const { return playing; }
    void Clean() { onAnimationEnd.clear(); }
    // Adds a listener of onAnimationEnd; the id unsubscribes it.
    uint64_t Subscribe(std::function<void()> listener);
    // Removes that listener (nothing when it is gone already); it is not called again, not even by
    // an event being raised at the time.
    void Unsubscribe(uint64_t id);

    float Timer() const { return timer; }

private:
    bool playing = false;
    glm::vec3 initialSize{1.0f};
    float timer = 0.0f;
    uint64_t nextListenerId = 1;
    void raiseAnimationEnd();
};
