#pragma once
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
    std::vector<std::function<void()>> onAnimationEnd;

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
    void Subscribe(std::function<void()> listener) { onAnimationEnd.push_back(std::move(listener)); }

    float Timer() const { return timer; }

private:
    bool playing = false;
    glm::vec3 initialSize{1.0f};
    float timer = 0.0f;
};
