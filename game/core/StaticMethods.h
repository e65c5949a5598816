#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/sequence/Sequence.h"

namespace eng {
class Material;
class MeshRenderer;
}  // namespace eng

// Helpers that run on the registry's object, so that they outlive the object that asked for them
// (a breakable hidden mid-flash). No fields.
class StaticMethods : public eng::Component {
    SH_COMPONENT(StaticMethods)
public:
    // The flash of a hard hit: the glow material is put on, brightens to grey and fades in about
    // 0.1 s each way, then the original material is put back. Every call runs a flash of its own;
    // overlapping flashes of one object are not merged. Returns at once.
    void SetGlow(std::shared_ptr<eng::Material> glowMaterial, eng::Material* originalMaterial,
                 eng::MeshRenderer* meshRenderer, std::vector<eng::MeshRenderer*> renderers);

private:
    eng::Sequence setGlow(std::shared_ptr<eng::Material> glowMaterial, eng::Material* originalMaterial,
                          eng::MeshRenderer* meshRenderer, std::vector<eng::MeshRenderer*> renderers);
};
