#pragma once
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/sequence/Sequence.h"
#include "game/shop/CharacterInfo.h"

namespace eng {
class Material;
class Template;
class MeshRenderer;
class Button;
}  // namespace eng
class ShopSparkles;

// The shop card of one character skin: a small model of the skin, dark until the skin is owned.
// A press on the card selects it in the shop when the pointer is released.
class CharacterCard : public eng::Component {
    SH_COMPONENT(CharacterCard)
public:
    // ----- authored -----
    eng::Material* boughtMaterial = nullptr;
    eng::Material* notBoughtMaterial = nullptr;
    eng::Object* graphicHolder = nullptr;
    eng::Template* normalSkin = nullptr;
    ShopSparkles* particles = nullptr;
    eng::Button* button = nullptr;  // the card's press

    static void Reflect(eng::Fields<CharacterCard>& f);
    void OnCreate() override;

    // Shows the character on the card: its model is made now, or by MakeModel when the shop is
    // first opened (SkinShop::cardModelsAhead).
    void SpawnCharacter(const CharacterInfo& info);
    void MakeModel();
    void UnlockCharacter();
    void DetectTap() { Start(detectTap()); }

    const CharacterInfo* Info() const { return info; }
    eng::Object* SpawnedPrefab() const { return spawnedPrefab; }
    bool Bought() const { return bought; }

private:
    eng::Sequence detectTap();

    void recolour(bool owned);

    eng::MeshRenderer* skinnedMeshRenderer = nullptr;
    eng::Material* dressedMaterial = nullptr;
    // A model without a skinned body (the stand-in body) is darkened as a whole and gets its own
    // materials back when owned.
    std::vector<std::pair<eng::MeshRenderer*, eng::Material*>> plainParts;
    bool bought = false;
    const CharacterInfo* info = nullptr;
    eng::Object* spawnedPrefab = nullptr;
    bool modelDue = false;  // shown, but its model not made yet
};
