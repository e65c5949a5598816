#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace eng {

// Writes a trace line for every collider that enters a trigger on its object; the sample scene
// and tests use it to see physics events from outside.
class TriggerTrace : public Component {
    SH_COMPONENT(TriggerTrace)
public:
    void OnTrigger(Collider& other) override;
};

}  // namespace eng
