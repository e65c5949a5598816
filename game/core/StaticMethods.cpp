/*
 * Flashes renderers by giving them a glow material, raising and lowering its emission over several
 * frames, and then putting the original material on. SetGlow starts the sequence and returns; the
 * sequence advances once per frame.
 */
#include "game/core/StaticMethods.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace {
// The glow level runs from 0 to 1 and back at this rate per second.
constexpr float kGlowRate = 10.0f;
const eng::Color kNoGlow{0.0f, 0.0f, 0.0f, 1.0f};
const eng::Color kFullGlow{0.5f, 0.5f, 0.5f, 1.0f};

// Clamps first, so a level that overshoots is harmless: 1.2 gives full glow, 0.5 gives a grey of
// 0.25.
eng::Color glowAt(float level) {
    const float t = std::clamp(level, 0.0f, 1.0f);
    return eng::Color(kNoGlow.r + (kFullGlow.r - kNoGlow.r) * t, kNoGlow.g + (kFullGlow.g - kNoGlow.g) * t,
                      kNoGlow.b + (kFullGlow.b - kNoGlow.b) * t, 1.0f);
}

// Null renderers are skipped. The renderers receive a plain pointer, so the material's owner must
// keep it alive.
void putOn(eng::Material* material, eng::MeshRenderer* meshRenderer, const std::vector<eng::MeshRenderer*>& renderers) {
    if (meshRenderer) meshRenderer->material = material;
    for (eng::MeshRenderer* r : renderers)
        if (r) r->material = material;
}
}  // namespace

void StaticMethods::SetGlow(std::shared_ptr<eng::Material> glowMaterial, eng::Material* originalMaterial,
                            eng::MeshRenderer* meshRenderer, std::vector<eng::MeshRenderer*> renderers) {
    if (!glowMaterial) return;
    Start(setGlow(std::move(glowMaterial), originalMaterial, meshRenderer, std::move(renderers)));
}

// The parameters are copies held by the sequence: the glow material stays alive while it runs.
eng::Sequence StaticMethods::setGlow(std::shared_ptr<eng::Material> glowMaterial, eng::Material* originalMaterial,
                                     eng::MeshRenderer* meshRenderer, std::vector<eng::MeshRenderer*> renderers) {
    putOn(glowMaterial.get(), meshRenderer, renderers);
    float level = 0.0f;
    // The level grows with frame time: frames of 0.03 s give about 0.3, 0.6, 0.9 and 1.2. At least
    // one glowing frame is shown, however long the frame.
    do {
        level += kGlowRate * eng::Time::deltaTime;
        glowMaterial->SetColor("_EmissionColor", glowAt(level));
        co_await eng::NextFrame();
    } while (level < 1.0f);
    while (level > 0.0f) {
        level -= kGlowRate * eng::Time::deltaTime;
        glowMaterial->SetColor("_EmissionColor", glowAt(level));
        co_await eng::NextFrame();
    }
    // The original material and the renderers are held as plain pointers, so they must still exist
    // when the glow ends.
    putOn(originalMaterial, meshRenderer, renderers);
}
