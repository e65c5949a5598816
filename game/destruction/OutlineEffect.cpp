/*
 * Copies the outline settings onto the object's mesh renderer whenever the component is switched
 * on or off.
 */
#include "game/destruction/OutlineEffect.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"

void OutlineEffect::Reflect(eng::Fields<OutlineEffect>& f) {
    f.Field("color", &OutlineEffect::color).Field("width", &OutlineEffect::width);
}

bool OutlineEffect::Showing() const {
    eng::MeshRenderer* renderer = Get<eng::MeshRenderer>();
    return ActiveAndEnabled() && renderer && renderer->ActiveAndEnabled() && renderer->outline;
}

void OutlineEffect::OnEnable() { apply(true); }

void OutlineEffect::OnDisable() { apply(false); }

void OutlineEffect::apply(bool on) {
    eng::MeshRenderer* renderer = Get<eng::MeshRenderer>();
    if (!renderer) return;
    renderer->outline = on;
    // Colour and width are copied only here, so a change made while the outline is on waits for
    // the next switch.
    renderer->outlineColor = color;
    renderer->outlineWidth = width;
}
