#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Pose.h"
#include "engine/anim/Skeleton.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace eng {

class Scene;

// Plays an animation controller on a model's bones. The bones are this object and its
// descendants found by name (the first in depth-first order wins, so keep one skeleton below
// an animator); the animator writes their local position, rotation and scale once per frame,
// after the per-frame steps and sequences and before render, so anything that copies the
// bones in a sequence or per-frame step sees the previous frame's pose, and anything that
// copies them at the end of the frame sees this frame's.
//
// Template fields:
//   "controller": "anim/people/sillydancing"   the controller asset (JSON)
//   "skeleton":   "meshes/people/body.gltf"    optional: its rest pose is what bones a clip
//                                              does not key return to; without one, the
//                                              bones' poses when first bound are the rest
//   "swapFade":   0.2                          cross-fade (s) when the controller is swapped
//   "enabled":    true                         a disabled animator leaves the bones alone
//
// Parameters belong to the animator, not to the controller: they keep their values when the
// controller is swapped, and a controller's declared defaults only fill in names not yet set.
// A trigger stays set until a transition that names it fires (or ResetTrigger).
class Animator : public Component {
    SH_COMPONENT(Animator)
public:
    AnimatorController* controller = nullptr;
    Skeleton* skeleton = nullptr;
    float swapFade = 0.2f;

    static void Reflect(Fields<Animator>& f);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Swaps the controller: the animator restarts at the new controller's entry state and,
    // if it has already posed the bones, cross-fades there from the current pose over
    // `swapFade` seconds. Parameters keep their values. The same controller again does nothing.
    void SetController(const std::string& name);
    void SetController(AnimatorController* c);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool IsTriggerSet(const std::string& name) const;

    // The state the animator is in (during a cross-fade: the one it fades into); "" without a controller.
    const std::string& CurrentStateName() const;
    // Seconds played in the current state (scaled by its speed), and that over the clip's length.
    float StateTime() const { return active.time; }
    float NormalizedTime() const;
    bool InTransition() const { return fading; }
    // Weight of the current state in the output pose (1 outside a cross-fade).
    float StateWeight() const;

    // One step of the state machine by dt seconds, then the pose written to the bones.
    void Evaluate(float dt);
    // Evaluates every enabled animator of the scene (the frame loop calls this).
    static void UpdateAll(Scene& scene, float dt);

    // The bone nodes in pose order (nullptr for a name not found) and their names.
    const std::vector<Object*>& Bones() const { return boneNodes; }
    const std::vector<std::string>& BoneNames() const { return boneNames; }
    const std::vector<BonePose>& OutputPose() const { return out; }

private:
    struct Parameter {
        std::string name;
        ParameterKind kind = ParameterKind::Trigger;
        int value = 0;
    };
    struct Playback {
        int state = -1;
        float time = 0.0f;  // seconds in the state (speed applied)
    };

    Parameter* findParam(const std::string& name);
    const Parameter* findParam(const std::string& name) const;
    Parameter& param(const std::string& name, ParameterKind kind);
    void addControllerDefaults();
    void bind();
    int boneIndex(const std::string& name);
    void mapClips();
    float clipLength(int state) const;
    float normalized(const Playback& p) const;
    void poseOf(const Playback& p, std::vector<BonePose>& pose) const;
    bool conditionsHold(size_t transition) const;
    bool exitTimeReached(size_t transition, float before, float after) const;
    bool checkTransitions(float before, float after);
    void fire(size_t transition);
    void startState(int state, float normalizedOffset, float duration);

    bool startEnabled = true;
    bool bound = false;
    bool posed = false;  // the bones have been written at least once
    std::vector<Parameter> params;
    std::vector<Object*> boneNodes;
    std::vector<std::string> boneNames;
    std::vector<BonePose> rest;
    std::vector<std::vector<int>> clipMaps;  // per state: clip bone -> pose index
    Playback active;
    Playback source;
    bool fading = false;
    bool sourceIsSnapshot = false;
    float fadeTime = 0.0f;
    float fadeDuration = 0.0f;
    std::vector<BonePose> snapshot;
    std::vector<BonePose> activePose;
    std::vector<BonePose> sourcePose;
    std::vector<BonePose> out;
};

}  // namespace eng
