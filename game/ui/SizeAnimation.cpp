/*
 * Drives the scale of its object from three curves, one pass at a time. Load copies a preset into
 * the component's own fields, and OnUpdate reads those while `playing` is set, advancing `timer`
 * and writing the scale. Once the timer has passed `duration`, the next update raises the end
 * event and either rewinds for another pass or restores initialSize.
 */
#include "game/ui/SizeAnimation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Object.h"

void SizeAnimation::Reflect(eng::Fields<SizeAnimation>& f) {
    f.Field("current", &SizeAnimation::current)
        .Field("presets", &SizeAnimation::presets)
        .Field("curve", &SizeAnimation::curve)
        .Field("duration", &SizeAnimation::duration)
        .Field("loop", &SizeAnimation::loop)
        .Field("mode", &SizeAnimation::mode)
        .Field("playOnAwake", &SizeAnimation::playOnAwake)
        .Field("intensity", &SizeAnimation::intensity)
        .Field("speed", &SizeAnimation::speed)
        .Field("overrideLoop", &SizeAnimation::overrideLoop);
}

void SizeAnimation::OnCreate() {
    // The rest scale starts at one, not at the object's own scale, so a SetSize made before this
    // call is lost.
    initialSize = glm::vec3(1.0f);
    if (playOnAwake) {
        if (current) Load(current);
        Play(true);
    }
}

void SizeAnimation::Load(const SizeAnimationPreset* preset) {
    // Null leaves the fields as they are, so values set on the component itself stay in force.
    if (!preset) return;
    curve = preset->value.curve;
    duration = preset->value.duration;
    loop = preset->value.loop;
    mode = preset->value.mode;
}

void SizeAnimation::Play(bool restart) {
    if (current) Load(current);
    playing = true;
    // Without a restart the timer keeps its place, so Play(false) resumes after Pause.
    if (restart) timer = 0.0f;
}

void SizeAnimation::Play(SizeAnimationPreset* preset) {
    Load(preset);
    Play(true);
}

void SizeAnimation::Play(const std::string& name) {
    for (SizeAnimationPreset* p : presets) {
        if (p && p->name == name) {
            Load(p);
            Play(true);
            return;
        }
    }
    eng::Log::Info("No SizeAnimationPreset with name " + name + " found in component.");
}

void SizeAnimation::Stop() {
    timer = 0.0f;
    playing = false;
    // Stopping restores the rest size but raises no end event; that comes from a pass running out
    // in OnUpdate.
    object().SetLocalScale(initialSize);
}

void SizeAnimation::OnUpdate() {
    if (!playing) return;
    // Tested before the step, so the last step may overshoot: with duration 1 and timer 0.98, a
    // step of 0.05 evaluates the curves at 1.03, and the end is handled one update later.
    if (timer <= duration) {
        timer += eng::Time::deltaTime * speed;
        // A zero-length pass is over at once; never divide by it.
        float u = duration > 0.0f ? timer / duration : 1.0f;
        glm::vec3 v{curve.x.Evaluate(u), curve.y.Evaluate(u), curve.z.Evaluate(u)};
        // With initialSize 2, a curve value of 0.2 and intensity 0.5, ADD gives 2.1, APPLY 0.1 and
        // MULTIPLY 0.2.
        switch (mode) {
            case SizeAnimationMode::ADD: object().SetLocalScale(initialSize + v * intensity); break;
            case SizeAnimationMode::APPLY: object().SetLocalScale(v * intensity); break;
            case SizeAnimationMode::MULTIPLY: object().SetLocalScale(v * initialSize * intensity); break;
        }
        return;
    }
    // Cleared before the listeners run, so that a Play made by one of them is not undone here.
    playing = false;
    raiseAnimationEnd();
    if (loop || overrideLoop) {
        // The overshoot is dropped, not carried into the next pass.
        timer = 0.0f;
        Play(false);
    } else {
        object().SetLocalScale(initialSize);
    }
}

uint64_t SizeAnimation::Subscribe(std::function<void()> listener) {
    // Ids count up and are not reused, so a stale id cannot remove a later listener.
    const uint64_t id = nextListenerId++;
    onAnimationEnd.push_back({id, std::move(listener)});
    return id;
}

void SizeAnimation::Unsubscribe(uint64_t id) {
    std::erase_if(onAnimationEnd, [id](const Listener& l) { return l.id == id; });
}

void SizeAnimation::raiseAnimationEnd() {
    // Over a copy: a listener that cleans, subscribes or unsubscribes must not free or move the
    // function that is running. Listeners removed meanwhile are skipped.
    const std::vector<Listener> listeners = onAnimationEnd;
    for (const Listener& l : listeners) {
        const bool stillSubscribed = std::any_of(onAnimationEnd.begin(), onAnimationEnd.end(),
                                                 [&](const Listener& x) { return x.id == l.id; });
        if (stillSubscribed) l.call();
    }
}
