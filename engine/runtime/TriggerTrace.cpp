/*
 * Forwards each trigger entry to the trace log as an event with both objects' names.
 */
#include "engine/runtime/TriggerTrace.h"

#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"

namespace eng {

void TriggerTrace::OnTrigger(Collider& other) {
    Trace::Event("trigger", {{"object", object().name}, {"other", other.object().name}});
}

}  // namespace eng
