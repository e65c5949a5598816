#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

// An outline around its object's mesh, switched on and off with the component. The renderer
// draws outlines per mesh renderer; this component is what the game adds, switches and reads
// the colour and width from (the pattern on the registry's object is one of these).
class OutlineEffect : public eng::Component {
    SH_COMPONENT(OutlineEffect)
public:
    eng::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float width = 6.0f;

    static void Reflect(eng::Fields<OutlineEffect>& f);

    // Whether the outline is drawn now (switched on, its object shown and its mesh drawn).
    bool Showing() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void apply(bool on);
};
