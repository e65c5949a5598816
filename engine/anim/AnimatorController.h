#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/scene/Reflect.h"

namespace eng {

class AnimationClip;

enum class ParameterKind { Trigger, Bool, Int };
// How a condition compares its parameter: If / IfNot for triggers and bools, the rest for ints.
enum class ConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

struct ControllerParameter {
    std::string name;
    ParameterKind type = ParameterKind::Trigger;
    int defaultValue = 0;  // bools: 0 or 1
    static void Reflect(Fields<ControllerParameter>& f);
};

struct ControllerState {
    std::string name;
    AnimationClip* clip = nullptr;  // none: the bones keep their rest pose
    bool loop = true;
    float speed = 1.0f;
    static void Reflect(Fields<ControllerState>& f);
};

struct TransitionCondition {
    std::string param;
    ConditionMode mode = ConditionMode::If;
    int value = 0;
    static void Reflect(Fields<TransitionCondition>& f);
};

struct ControllerTransition {
    std::string from;  // a state name, or "*" for any state
    std::string to;
    // Normalised time of the source state (0.9 = 90 % of its clip) from which the transition
    // may fire; negative: no exit time, the conditions alone decide. In a looping state an exit
    // time below 1 comes round again every loop (the transition may fire in the frame the time
    // passes it); otherwise it stays open once reached.
    float exitTime = -1.0f;
    float duration = 0.25f;                       // cross-fade, seconds (0 cuts)
    float offset = 0.0f;                          // normalised time the target state starts at
    std::vector<TransitionCondition> conditions;  // all must hold
    bool canTransitionToSelf = false;             // any-state transitions only
    static void Reflect(Fields<ControllerTransition>& f);
};

// An animation controller as data: parameters, states with clips, and transitions between them.
// Loaded by name from assets/<name>.json ("anim/people/sillydancing"):
//   {"entry": "Dance1",
//    "parameters": [{"name": "Down", "type": "Trigger"}, {"name": "Freakout", "type": "Bool"},
//                   {"name": "RandomTauntIndex", "type": "Int", "defaultValue": 0}],
//    "states": [{"name": "Dance1", "clip": "meshes/people/animations.gltf#Dance1", "loop": true, "speed": 1}],
//    "transitions": [{"from": "*", "to": "Fall", "duration": 0.1, "conditions": [{"param": "Down"}]},
//                    {"from": "GetUp", "to": "Dance1", "exitTime": 0.95, "duration": 0.3}]}
// Any-state transitions ("from": "*") are checked first, in file order, even during a
// cross-fade (they interrupt it); then, once no cross-fade runs, those of the current state.
// The first transition whose exit time and conditions hold fires; the triggers its conditions
// name are consumed.
class AnimatorController : public Asset {
public:
    std::string entry;
    std::vector<ControllerParameter> parameters;
    std::vector<ControllerState> states;
    std::vector<ControllerTransition> transitions;

    // Resolved at load: per transition the indices of its source (-1 any state) and target.
    std::vector<int> fromIndex;
    std::vector<int> toIndex;
    int entryIndex = 0;

    int FindState(const std::string& stateName) const;

    static void Reflect(Fields<AnimatorController>& f);
    // Reads and checks a controller (unknown states, parameters of the wrong kind); throws
    // AssetError naming the file and the field.
    static std::unique_ptr<AnimatorController> FromJson(const Json& j, const std::string& file);
    static std::unique_ptr<AnimatorController> Load(const std::string& name);
};

}  // namespace eng

SH_ENUM(eng::ParameterKind, "Trigger", "Bool", "Int");
SH_ENUM(eng::ConditionMode, "If", "IfNot", "Equals", "NotEqual", "Greater", "Less");
