#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/sequence/Sequence.h"
#include "game/core/Enums.h"

namespace eng {
class Template;
class MeshRenderer;
class Button;
class Image;
}  // namespace eng
class ShopSparkles;

// The shop card of one weapon skin: the display model of the owned tier (tier 0 while not owned),
// dark until owned, with the tier shown under it. A press selects it when the pointer is released.
class WeaponCard : public eng::Component {
    SH_COMPONENT(WeaponCard)
public:
    // ----- authored -----
    ShopSparkles* particles = nullptr;
    eng::Button* button = nullptr;
    std::vector<eng::Image*> tierMarks;  // lit up to the shown tier (tier + 1 marks)
    eng::Color tierOnColor{1.0f, 0.78f, 0.24f, 1.0f};
    eng::Color tierOffColor{0.8f, 0.84f, 0.9f, 1.0f};

    static void Reflect(eng::Fields<WeaponCard>& f);
    void OnCreate() override;

    // Shows the weapon on the card: its model is made now, or by MakeModel when the shop is first
    // opened (SkinShop::cardModelsAhead).
    void SpawnWeapon(eng::Template* prefab, bool bought, WeaponKey weaponKey, int tier, bool isPrize, bool skinReward);
    void MakeModel();
    void UnlockWeapon();
    void UpgradeWeapon();
    void DetectTap() { Start(detectTap()); }

    WeaponKey Key() const { return weaponKey; }
    int Tier() const { return tier; }
    bool IsPrize() const { return isPrize; }
    bool SkinReward() const { return skinReward; }
    eng::Template* Prefab() const { return prefab; }
    bool IsBought() const { return bought; }
    eng::Object* Model() const { return instantiatedObject; }

private:
    eng::Sequence detectTap();
    void instantiate();
    void paintTier();

    WeaponKey weaponKey = WeaponKey::Nokia;
    int tier = 0;
    bool isPrize = false;
    bool skinReward = false;
    eng::Template* prefab = nullptr;
    bool bought = false;
    eng::Object* instantiatedObject = nullptr;
    std::vector<eng::MeshRenderer*> renderers;
    bool modelDue = false;  // shown, but its model not made yet
};
