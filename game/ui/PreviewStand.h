#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "game/core/Enums.h"

namespace eng {
class Text;
class Material;
class ModelImage;
class Template;
}  // namespace eng

// A turntable on a reward screen: it holds one display model (a weapon's shop model, a dressed
// character) under its object, and the model image on the same object shows it turning in the
// stand's rect. The model is drawn into the UI's model atlas, so it sits at the stand's place in
// the canvas order and fades with it; what the canvas draws after it covers it.
class PreviewStand : public eng::Component {
    SH_COMPONENT(PreviewStand)
public:
    eng::Color lockedTint{0.16f, 0.2f, 0.3f, 1.0f};  // a skin not yet won shows as a silhouette
    eng::Text* caption = nullptr;         // the reward's name
    eng::Object* placeholder = nullptr;   // shown while no model can be made for the reward
    eng::Template* displayModel = nullptr;  // a person's display body, dressed in the character's skin

    static void Reflect(eng::Fields<PreviewStand>& f);

    // Replaces the model by the weapon's shop model of that tier; false if the catalogue has none.
    bool ShowWeapon(WeaponKey key, int tier);
    // Replaces the model by the character's display model, dressed in its skin and animated.
    bool ShowCharacter(CharacterKey key);
    void SetLocked(bool locked);
    bool Locked() const { return locked; }
    eng::Object* Model() const { return model; }
    // The model image that shows the model (on the stand's object).
    eng::ModelImage* Image() const;

private:
    void clear();
    void adopt(eng::Object* instance, bool animated);
    eng::Object* model = nullptr;
    std::vector<eng::Material*> shared;  // each renderer's own material, for unlocking
    bool locked = false;
};
