/*
 * Switches a component on and off and ties its sequences to that state; enableSent remembers that
 * OnEnable went out, so OnEnable and OnDisable strictly alternate.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace eng {

Scene& Component::scene() const { return owner->scene(); }

bool Component::ActiveAndEnabled() const { return enabled && !destroyed && owner->ActiveInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    // Before creation only the flag changes; the owner's activation walk reads it later and sends
    // OnEnable after OnCreate.
    if (!created || destroyed) return;
    if (on && owner->ActiveInHierarchy() && !enableSent) {
        enableSent = true;
        if (startParked) owner->scene().unparkStart(this);
        OnEnable();
    } else if (!on && enableSent) {
        enableSent = false;
        StopAllSequences();
        OnDisable();
    }
}

SequenceHandle Component::Start(Sequence sequence) {
    // A hidden or disabled owner runs no sequences.
    if (!ActiveAndEnabled()) return {};
    return scene().Sequences().Start(std::move(sequence), this);
}

void Component::StopAllSequences() { scene().Sequences().StopOwnedBy(this); }

}  // namespace eng
