#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

// Marks the object shown only for the run out of the house (the next house, the street): it
// registers itself with the registry and hides itself on its first frame; the level end shows it
// just before the run.
class EndObjectActivator : public eng::Component {
    SH_COMPONENT(EndObjectActivator)
public:
    void OnStart() override;
    // The registration is class-wide and must not outlive the scene it points into.
    void OnDestroy() override;
};
