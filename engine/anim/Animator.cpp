/*
 * Steps an animator controller's state machine and writes the resulting pose to scene nodes.
 * UpdateAll goes through the enabled animators of one scene; Evaluate binds the bones on first
 * use, advances the clocks, lets at most one transition fire, samples the active state and blends
 * it with the fade source. Names, nodes, rest pose and output share one bone index, and clipMaps
 * translates each clip's own bone order into it. The setters only store parameter values, which
 * transitions read at the next evaluation.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Object.h"

namespace eng {

namespace {
// Enabled animators in the order they were enabled (a stable evaluation order).
std::vector<Animator*>& running() {
    // One list serves all scenes. It holds plain pointers and owns nothing, so an animator must
    // leave it before it dies; OnDisable and OnDestroy both see to that.
    static std::vector<Animator*> list;
    return list;
}
void removeRunning(Animator* a) {
    auto& list = running();
    list.erase(std::remove(list.begin(), list.end(), a), list.end());
}
// CurrentStateName returns a reference, so its empty answer needs storage that outlives the call.
const std::string noState;
}  // namespace

void Animator::Reflect(Fields<Animator>& f) {
    f.Field("controller", &Animator::controller)
        .Field("skeleton", &Animator::skeleton)
        .Field("swapFade", &Animator::swapFade)
        .Custom("enabled",
                [](Animator& a, const Json& v, LoadContext& ctx) { Codec<bool>::Read(v, a.startEnabled, ctx); });
}

// The "enabled" field is only remembered while loading and takes effect here.
void Animator::OnCreate() {
    addControllerDefaults();
    if (!startEnabled) SetEnabled(false);
}

void Animator::OnEnable() {
    // Removing first keeps an animator from being listed, and so stepped, twice; enabling again
    // moves it to the end of the order.
    removeRunning(this);
    running().push_back(this);
}

void Animator::OnDisable() {
    removeRunning(this);
}

void Animator::OnDestroy() {
    removeRunning(this);
}

void Animator::UpdateAll(Scene& scene, float dt) {
    // An evaluation runs no game code, so the list cannot change under the loop.
    const std::vector<Animator*>& list = running();
    for (size_t i = 0; i < list.size(); ++i)
        if (&list[i]->scene() == &scene) list[i]->Evaluate(dt);
}

// ----- parameters -----

Animator::Parameter* Animator::findParam(const std::string& name) {
    for (Parameter& p : params)
        if (p.name == name) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::findParam(const std::string& name) const {
    for (const Parameter& p : params)
        if (p.name == name) return &p;
    return nullptr;
}

// Finds or creates a parameter and sets its kind to that of the setter used. SetBool on a
// trigger's name therefore makes it a Bool, which fire no longer clears. The reference points into
// params and is good only until the next parameter is added.
Animator::Parameter& Animator::param(const std::string& name, ParameterKind kind) {
    if (Parameter* p = findParam(name)) {
        p->kind = kind;
        return *p;
    }
    params.push_back(Parameter{name, kind, 0});
    return params.back();
}

void Animator::addControllerDefaults() {
    if (!controller) return;
    // Triggers start unset even if the controller declares another default.
    for (const ControllerParameter& d : controller->parameters)
        if (!findParam(d.name))
            params.push_back(Parameter{d.name, d.type, d.type == ParameterKind::Trigger ? 0 : d.defaultValue});
}

void Animator::SetTrigger(const std::string& name) {
    param(name, ParameterKind::Trigger).value = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    param(name, ParameterKind::Trigger).value = 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    param(name, ParameterKind::Bool).value = value ? 1 : 0;
}
void Animator::SetInteger(const std::string& name, int value) {
    param(name, ParameterKind::Int).value = value;
}

bool Animator::GetBool(const std::string& name) const {
    const Parameter* p = findParam(name);
    return p && p->value != 0;
}
int Animator::GetInteger(const std::string& name) const {
    const Parameter* p = findParam(name);
    return p ? p->value : 0;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    const Parameter* p = findParam(name);
    return p && p->kind == ParameterKind::Trigger && p->value != 0;
}

// ----- controller and bones -----

void Animator::SetController(const std::string& name) {
    SetController(Assets::Get<AnimatorController>(name));
}

// Without a controller, Evaluate returns early and the bones stay as last written. A swap always
// fades from a snapshot, since the old playback's state index means nothing in the new controller.
void Animator::SetController(AnimatorController* c) {
    if (c == controller) return;
    controller = c;
    addControllerDefaults();
    active = Playback{};
    if (!controller) {
        fading = false;
        return;
    }
    // Clip maps are per state of the controller, so they must be rebuilt before the next sampling.
    // Doing it before the snapshot also lets bones new to this controller join the output first,
    // so both have the same size. If not bound yet, bind does this later.
    if (bound) mapClips();
    if (posed && swapFade > 0.0f) {
        snapshot = out;
        sourceIsSnapshot = true;
        fading = true;
        fadeTime = 0.0f;
        fadeDuration = swapFade;
    } else {
        fading = false;
    }
    active.state = controller->entryIndex;
}

// Returns the pose index of a bone, adding it on first sight. Indices are never reordered
// afterwards, so existing clip maps stay valid while later clips add bones.
int Animator::boneIndex(const std::string& name) {
    auto it = std::find(boneNames.begin(), boneNames.end(), name);
    if (it != boneNames.end()) return int(it - boneNames.begin());
    // A bone no earlier clip keyed: its rest pose is the node's pose now.
    Object* node = nullptr;
    std::vector<Object*> stack{&object()};
    while (!stack.empty() && !node) {
        Object* o = stack.back();
        stack.pop_back();
        if (o->name == name) node = o;
        const auto& ch = o->Children();
        // Pushed in reverse so that the first child is popped first, which makes the search
        // depth-first in child order.
        for (auto c = ch.rbegin(); c != ch.rend(); ++c) stack.push_back(*c);
    }
    BonePose r;
    if (node) {
        r.position = node->LocalPosition();
        r.rotation = node->LocalRotation();
        r.scale = node->LocalScale();
    }
    // A name without a node still takes a slot, with a null node and a default rest pose, so that
    // the arrays stay aligned; Evaluate skips it when writing.
    boneNames.push_back(name);
    boneNodes.push_back(node);
    rest.push_back(r);
    // Poses already made get the new bone at rest.
    for (auto* pose : {&snapshot, &out})
        if (!pose->empty()) pose->push_back(r);
    return int(boneNames.size()) - 1;
}

void Animator::bind() {
    bound = true;
    boneNames.clear();
    boneNodes.clear();
    rest.clear();
    // Skeleton joints go in before the clips' bones, and their authored rest pose replaces the one
    // boneIndex took from the node.
    if (skeleton) {
        for (const Skeleton::Joint& j : skeleton->joints) {
            int i = boneIndex(j.name);
            rest[size_t(i)] = j.rest;
        }
    }
    mapClips();
}

void Animator::mapClips() {
    // States without a clip keep an empty map, so that the outer index remains the state index.
    clipMaps.assign(controller ? controller->states.size() : 0, {});
    if (!controller) return;
    for (size_t s = 0; s < controller->states.size(); ++s) {
        const AnimationClip* clip = controller->states[s].clip;
        if (!clip) continue;
        for (const std::string& b : clip->bones) clipMaps[s].push_back(boneIndex(b));
    }
}

// ----- playback -----

float Animator::clipLength(int state) const {
    // A state with no clip or an empty one counts as one second long. This avoids a division by
    // zero in normalized and makes exit times and offsets there read as seconds.
    const AnimationClip* clip = controller->states[size_t(state)].clip;
    return clip && clip->length > 0.0f ? clip->length : 1.0f;
}

float Animator::normalized(const Playback& p) const {
    return p.state < 0 ? 0.0f : p.time / clipLength(p.state);
}

float Animator::NormalizedTime() const {
    return controller ? normalized(active) : 0.0f;
}

const std::string& Animator::CurrentStateName() const {
    if (!controller || active.state < 0) return noState;
    return controller->states[size_t(active.state)].name;
}

float Animator::StateWeight() const {
    if (!fading) return 1.0f;
    return fadeDuration > 0.0f ? std::clamp(fadeTime / fadeDuration, 0.0f, 1.0f) : 1.0f;
}

// Starting from the rest pose matters: Sample leaves parts the clip does not key untouched, and
// they would otherwise keep values from an earlier state.
void Animator::poseOf(const Playback& p, std::vector<BonePose>& pose) const {
    pose = rest;
    const ControllerState& s = controller->states[size_t(p.state)];
    if (!s.clip) return;
    // Only this copy is wrapped. The playback time itself keeps growing, so that normalised time
    // counts whole loops: 5 s into a looping 2 s clip samples at 1 s but is 2.5 normalised.
    float t = p.time;
    const float len = s.clip->length;
    if (len > 0.0f) {
        if (s.loop) {
            t = std::fmod(t, len);
            if (t < 0.0f) t += len;
        } else {
            t = std::clamp(t, 0.0f, len);
        }
    }
    s.clip->Sample(t, pose, clipMaps[size_t(p.state)]);
}

bool Animator::conditionsHold(size_t i) const {
    for (const TransitionCondition& c : controller->transitions[i].conditions) {
        const Parameter* p = findParam(c.param);
        // A parameter nobody has set reads as 0, so IfNot holds for it.
        const int v = p ? p->value : 0;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Equals:
                ok = v == c.value;
                break;
            case ConditionMode::NotEqual:
                ok = v != c.value;
                break;
            case ConditionMode::Greater:
                ok = v > c.value;
                break;
            case ConditionMode::Less:
                ok = v < c.value;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::exitTimeReached(size_t i, float before, float after) const {
    const float exit = controller->transitions[i].exitTime;
    if (exit < 0.0f) return true;
    const ControllerState& s = controller->states[size_t(active.state)];
    // True when the step passes the exit point of some loop. With exit 0.9, going from 0.85 to
    // 0.95 raises the floor from -1 to 0 and passes; 0.95 to 1.05 leaves it at 0; 1.85 to 1.95
    // raises it to 1 and passes again.
    if (s.loop && exit < 1.0f) return std::floor(after - exit) > std::floor(before - exit);
    return after >= exit;
}

bool Animator::checkTransitions(float before, float after) {
    const auto& ts = controller->transitions;
    // Any-state transitions first; they may interrupt a cross-fade.
    for (size_t i = 0; i < ts.size(); ++i) {
        if (controller->fromIndex[i] != -1) continue;
        if (controller->toIndex[i] == active.state && !ts[i].canTransitionToSelf) continue;
        if (!exitTimeReached(i, before, after) || !conditionsHold(i)) continue;
        fire(i);
        return true;
    }
    // The current state's own transitions wait for the fade to end. A looping exit point passed
    // meanwhile is missed until the next loop.
    if (fading) return false;
    for (size_t i = 0; i < ts.size(); ++i) {
        if (controller->fromIndex[i] != active.state) continue;
        if (!exitTimeReached(i, before, after) || !conditionsHold(i)) continue;
        fire(i);
        return true;
    }
    return false;
}

void Animator::fire(size_t i) {
    const ControllerTransition& t = controller->transitions[i];
    // Clears just the triggers this transition names; others stay set for later transitions.
    for (const TransitionCondition& c : t.conditions) {
        Parameter* p = findParam(c.param);
        if (p && p->kind == ParameterKind::Trigger) p->value = 0;
    }
    startState(controller->toIndex[i], t.offset, t.duration);
}

void Animator::startState(int state, float normalizedOffset, float duration) {
    if (duration <= 0.0f) {
        fading = false;
    } else if (fading) {
        // Interrupted cross-fade: fade on from the blended pose of this moment.
        snapshot = out;
        sourceIsSnapshot = true;
        fading = true;
    } else {
        // The old playback must be saved before active is overwritten below; it keeps running as
        // the fade source.
        source = active;
        sourceIsSnapshot = false;
        fading = true;
    }
    fadeTime = 0.0f;
    fadeDuration = duration;
    active.state = state;
    // An offset of 0.5 into a 2 s clip starts at 1 s.
    active.time = normalizedOffset * clipLength(state);
}

void Animator::Evaluate(float dt) {
    if (!controller) return;
    if (!bound) bind();
    // A controller loaded through the template has not been given a state yet; SetController sets
    // the entry itself.
    if (active.state < 0) active.state = controller->entryIndex;

    const ControllerState& s = controller->states[size_t(active.state)];
    // Both times are taken around the step, as exit times ask what was passed within it.
    const float before = normalized(active);
    active.time += dt * s.speed;
    const float after = normalized(active);
    if (fading) {
        // A snapshot is a frozen pose and has no clock to advance.
        if (!sourceIsSnapshot) source.time += dt * controller->states[size_t(source.state)].speed;
        fadeTime += dt;
        if (fadeTime >= fadeDuration) fading = false;
    }
    // Must precede sampling, so that a state entered by a cut shows in this very frame. A new
    // cross-fade starts at weight 0 here, because fadeTime was advanced before.
    checkTransitions(before, after);

    poseOf(active, activePose);
    if (fading) {
        if (sourceIsSnapshot)
            sourcePose = snapshot;
        else
            poseOf(source, sourcePose);
        out.resize(activePose.size());
        BlendPoses(sourcePose, activePose, StateWeight(), out);
    } else {
        out = activePose;
    }

    for (size_t i = 0; i < boneNodes.size(); ++i) {
        Object* b = boneNodes[i];
        if (!b) continue;
        const BonePose& p = out[i];
        b->SetLocalPose(p.position, p.rotation);
        if (b->LocalScale() != p.scale) b->SetLocalScale(p.scale);
    }
    // From now on the output holds a real pose, which SetController may fade from.
    posed = true;
}

}  // namespace eng
