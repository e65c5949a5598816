/*
 * Turns controller JSON into a checked AnimatorController whose transitions refer to states by
 * index. Load reads and parses the text; FromJson decodes it through the Reflect tables, then
 * checks names and parameter kinds and fills entryIndex, fromIndex and toIndex. The animator uses
 * these indices without range checks, so code that builds or changes a controller in another way
 * has to keep them in step with the states and transitions.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/JsonText.h"

namespace eng {

void ControllerParameter::Reflect(Fields<ControllerParameter>& f) {
    f.Field("name", &ControllerParameter::name)
        .Field("type", &ControllerParameter::type)
        .Custom("defaultValue", [](ControllerParameter& p, const Json& v, LoadContext& ctx) {
            // Bools may be written as true or false; they are stored as 1 or 0, because the
            // animator keeps every parameter as an int.
            if (v.is_boolean())
                p.defaultValue = v.get<bool>() ? 1 : 0;
            else
                Codec<int>::Read(v, p.defaultValue, ctx);
        });
}

void ControllerState::Reflect(Fields<ControllerState>& f) {
    f.Field("name", &ControllerState::name)
        .Field("clip", &ControllerState::clip)
        .Field("loop", &ControllerState::loop)
        .Field("speed", &ControllerState::speed);
}

void TransitionCondition::Reflect(Fields<TransitionCondition>& f) {
    f.Field("param", &TransitionCondition::param)
        .Field("mode", &TransitionCondition::mode)
        .Field("value", &TransitionCondition::value);
}

void ControllerTransition::Reflect(Fields<ControllerTransition>& f) {
    f.Field("from", &ControllerTransition::from)
        .Field("to", &ControllerTransition::to)
        .Field("exitTime", &ControllerTransition::exitTime)
        .Field("duration", &ControllerTransition::duration)
        .Field("offset", &ControllerTransition::offset)
        .Field("conditions", &ControllerTransition::conditions)
        .Field("canTransitionToSelf", &ControllerTransition::canTransitionToSelf);
}

void AnimatorController::Reflect(Fields<AnimatorController>& f) {
    f.Field("entry", &AnimatorController::entry)
        .Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("transitions", &AnimatorController::transitions);
}

// Returns the first match or -1. The duplicate check in FromJson depends on getting the first.
int AnimatorController::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& file) {
    auto c = std::make_unique<AnimatorController>();
    LoadContext ctx;
    ctx.file = file;
    std::vector<std::function<void()>> deferred;
    ctx.deferred = &deferred;
    Codec<AnimatorController>::Read(j, *c, ctx);
    if (c->states.empty()) ctx.Fail("a controller needs at least one state");
    for (size_t i = 0; i < c->states.size(); ++i) {
        // The field is set before each group of checks so that a failure names the entry at fault.
        ctx.field = "states[" + std::to_string(i) + "]";
        // A repeated name finds its earlier namesake: if states 0 and 2 are both "Idle", the
        // lookup for 2 returns 0 and loading fails.
        if (c->FindState(c->states[i].name) != int(i)) ctx.Fail("two states named '" + c->states[i].name + "'");
    }
    ctx.field = "entry";
    // Without an entry name the first state is used; the check above guarantees there is one.
    c->entryIndex = c->entry.empty() ? 0 : c->FindState(c->entry);
    if (c->entryIndex < 0) ctx.Fail("no state named '" + c->entry + "'");
    for (size_t i = 0; i < c->transitions.size(); ++i) {
        const ControllerTransition& t = c->transitions[i];
        ctx.field = "transitions[" + std::to_string(i) + "]";
        // Here -1 can mean "any state" or "not found", so the next check looks at the text again
        // to tell them apart.
        int from = t.from == "*" ? -1 : c->FindState(t.from);
        if (t.from != "*" && from < 0) ctx.Fail("no state named '" + t.from + "'");
        int to = c->FindState(t.to);
        if (to < 0) ctx.Fail("no state named '" + t.to + "'");
        if (t.duration < 0.0f) ctx.Fail("a negative cross-fade duration");
        for (const TransitionCondition& cond : t.conditions) {
            const ControllerParameter* p = nullptr;
            for (const ControllerParameter& q : c->parameters)
                if (q.name == cond.param) p = &q;
            if (!p) ctx.Fail("condition on an undeclared parameter '" + cond.param + "'");
            // If and IfNot test on or off, the other modes compare numbers. As the mode defaults
            // to If, a condition on an Int parameter has to name its mode.
            const bool onOff = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
            if (p->type == ParameterKind::Int && onOff)
                ctx.Fail("int parameter '" + cond.param + "' needs a comparison");
            if (p->type != ParameterKind::Int && !onOff)
                ctx.Fail("parameter '" + cond.param + "' takes If or IfNot only");
            if (p->type == ParameterKind::Trigger && cond.mode == ConditionMode::IfNot)
                ctx.Fail("trigger '" + cond.param + "' takes If only");
        }
        // Both lists grow once per transition, in file order, so that one index serves them and
        // the transitions alike.
        c->fromIndex.push_back(from);
        c->toIndex.push_back(to);
    }
    return c;
}

std::unique_ptr<AnimatorController> AnimatorController::Load(const std::string& name) {
    // The name may come with or without its extension; the asset keeps the name as it was asked
    // for.
    std::string file = name.ends_with(".json") ? name : name + ".json";
    Json j;
    try {
        j = ParseJsonText(Assets::ReadFile(file));
    } catch (const AssetError&) {
        // Errors from reading the file pass through unchanged, so that they are not reported as
        // invalid JSON by the handler below.
        throw;
    } catch (const std::exception& e) {
        throw AssetError(file + ": not valid JSON: " + e.what());
    }
    auto c = FromJson(j, file);
    c->name = name;
    return c;
}

}  // namespace eng
