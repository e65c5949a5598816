#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Graphic.h"
#include "game/core/Enums.h"

namespace eng {
class Renderer;
class Scene;
class Text;
class Image;
class Material;
}  // namespace eng

// A turntable on a reward screen: it holds one display model (a weapon's shop model, a dressed
// character) that turns slowly in the stand's rect. The models sit on the UI layer, which the
// camera's pass skips; the stand paints its model at its own place in the canvas order, so what
// the canvas draws after it (other popups, the fade, an advertisement) covers it.
class PreviewStand : public eng::Graphic {
    SH_COMPONENT(PreviewStand)
public:
    float turnSpeed = 60.0f;   // degrees per second about the model's up axis
    float tilt = 12.0f;        // degrees the model leans towards the viewer
    float fill = 0.8f;         // share of the rect's shorter side the model spans
    eng::Color lockedTint{0.16f, 0.2f, 0.3f, 1.0f};  // a skin not yet won shows as a silhouette
    eng::Text* caption = nullptr;       // the reward's name
    eng::Object* placeholder = nullptr; // shown while no model can be made for the reward

    PreviewStand() { raycastTarget = false; }
    static void Reflect(eng::Fields<PreviewStand>& f);

    void OnUpdate() override;
    void Paint(eng::UIMesh& mesh, const eng::UIPaintContext& context) override;

    // Replaces the model by the weapon's shop model of that tier; false if the catalogue has none.
    bool ShowWeapon(WeaponKey key, int tier);
    // Replaces the model by the character's shop model, dressed in its skin when it has one.
    bool ShowCharacter(CharacterKey key);
    void SetLocked(bool locked);
    bool Locked() const { return locked; }
    eng::Object* Model() const { return model; }
    float Angle() const { return angle; }

    // What draws the models (the app's renderer; none headless).
    static inline eng::Renderer* renderer = nullptr;

private:
    void draw(int width, int height);
    void clear();
    void adopt(eng::Object* instance);
    eng::Object* model = nullptr;
    std::vector<eng::Material*> shared;  // each renderer's own material, for unlocking
    float angle = 0.0f;
    bool locked = false;
};
