// The two kinds of shop card.
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/S.h"
#include "game/shop/CharacterCard.h"
#include "game/shop/ShopSparkles.h"
#include "game/shop/SkinShop.h"
#include "game/shop/WeaponCard.h"
#include "game/shop/WeaponInfo.h"
#include "game/ui/DisplayDress.h"

namespace {
// The primary pointer (a finger, or the left button as a finger) is still down.
bool pointerHeld() {
    // No touch at all counts as released, so a wait on this ends even if the final phase was never
    // seen.
    if (eng::Input::TouchCount() == 0) return false;
    const eng::TouchPhase phase = eng::Input::GetTouch(0).phase;
    return phase != eng::TouchPhase::Ended && phase != eng::TouchPhase::Canceled;
}
}  // namespace

// ----- character card -----

void CharacterCard::Reflect(eng::Fields<CharacterCard>& f) {
    f.Field("boughtMaterial", &CharacterCard::boughtMaterial)
        .Field("notBoughtMaterial", &CharacterCard::notBoughtMaterial)
        .Field("graphicHolder", &CharacterCard::graphicHolder)
        .Field("normalSkin", &CharacterCard::normalSkin)
        .Field("particles", &CharacterCard::particles)
        .Field("button", &CharacterCard::button);
}

void CharacterCard::OnCreate() {
    if (button) button->AddPressListener([this] { DetectTap(); });
}

void CharacterCard::SpawnCharacter(const CharacterInfo& record) {
    // Keeps the record's address, not a copy, so the catalogue must stay in place while the card
    // uses it.
    info = &record;
    modelDue = true;
    if (SkinShop::cardModelsAhead) MakeModel();
}

void CharacterCard::MakeModel() {
    // Makes the model at most once for each SpawnCharacter; further calls do nothing.
    if (!modelDue || !info) return;
    modelDue = false;
    const CharacterInfo& record = *info;
    // A respawnable skin has its own shop model; the others start from the shared normalSkin.
    eng::Template* t = record.respawnable ? record.shopPrefab : normalSkin;
    if (!t) return;
    eng::Object* model = scene().Instantiate(*t, graphicHolder ? graphicHolder : &object());
    model->SetLocalPose(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    model->SetLocalScale(glm::vec3(1.0f));
    // Dressing comes before the materials are recorded below; otherwise an owned card would go
    // back to its undressed look.
    if (DressDisplayModel) DressDisplayModel(*model, record.key);
    // A card shows the model standing still (its tile is drawn once); the large preview animates.
    std::vector<eng::Animator*> animators;
    model->GetAllInChildren(animators, true);
    for (eng::Animator* a : animators) a->SetEnabled(false);
    spawnedPrefab = model;
    std::vector<eng::SkinnedMeshRenderer*> skinned;
    model->GetAllInChildren(skinned, true);
    // Only the first skinned renderer is darkened and restored.
    skinnedMeshRenderer = skinned.empty() ? nullptr : skinned.front();
    dressedMaterial = skinnedMeshRenderer ? skinnedMeshRenderer->material : nullptr;
    plainParts.clear();
    if (!skinnedMeshRenderer) {
        std::vector<eng::MeshRenderer*> all;
        model->GetAllInChildren(all, true);
        // Each part's own material is noted before recolour can replace it, as nothing else
        // remembers it.
        for (eng::MeshRenderer* r : all) plainParts.emplace_back(r, r->material);
    }
    // The skin may have been unlocked before its model existed; the flag kept by UnlockCharacter
    // is applied here.
    recolour(bought);
}

void CharacterCard::recolour(bool owned) {
    if (skinnedMeshRenderer) {
        // Owned: the skin's own look as dressed (the authored owned material when it has none).
        eng::Material* m = owned ? (dressedMaterial ? dressedMaterial : boughtMaterial) : notBoughtMaterial;
        // With no material to use, the renderer keeps the one it has.
        if (m) skinnedMeshRenderer->material = m;
        return;
    }
    // Without an authored dark material, unowned parts keep their own look.
    for (auto& [r, own] : plainParts) r->material = owned ? own : (notBoughtMaterial ? notBoughtMaterial : own);
}

void CharacterCard::UnlockCharacter() {
    if (particles) particles->Play();
    bought = true;
    recolour(true);
}

eng::Sequence CharacterCard::detectTap() {
    while (pointerHeld()) co_await eng::NextFrame();
    // Looked up after the wait, because the shop may have gone while the pointer was held.
    if (SkinShop* shop = S::SkinShop()) shop->SetupCharacterPurchase(this);
}

// ----- weapon card -----

void WeaponCard::Reflect(eng::Fields<WeaponCard>& f) {
    f.Field("particles", &WeaponCard::particles)
        .Field("button", &WeaponCard::button)
        .Field("tierMarks", &WeaponCard::tierMarks)
        .Field("tierOnColor", &WeaponCard::tierOnColor)
        .Field("tierOffColor", &WeaponCard::tierOffColor);
}

void WeaponCard::OnCreate() {
    if (button) button->AddPressListener([this] { DetectTap(); });
}

void WeaponCard::instantiate() {
    // Cleared before the prefab check, so a card without a prefab holds no pointers to an earlier
    // model.
    instantiatedObject = nullptr;
    renderers.clear();
    if (!prefab) return;
    instantiatedObject = scene().Instantiate(*prefab, &object());
    instantiatedObject->SetLocalPose(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    instantiatedObject->GetAllInChildren(renderers, true);
}

void WeaponCard::paintTier() {
    // Marks only mean something for a weapon the shop upgrades.
    const bool upgradable = bought && !isPrize && !skinReward;
    for (size_t i = 0; i < tierMarks.size(); ++i) {
        eng::Image* m = tierMarks[i];
        if (!m) continue;
        m->object().SetActive(upgradable);
        // Tiers count from zero: tier 1 of three marks lights marks 0 and 1. The comparison is
        // signed, so a tier of -1 lights none.
        m->color = int(i) <= tier ? tierOnColor : tierOffColor;
    }
}

void WeaponCard::SpawnWeapon(eng::Template* t, bool owned, WeaponKey key, int shownTier, bool prize, bool fill) {
    prefab = t;
    isPrize = prize;
    bought = owned;
    weaponKey = key;
    tier = shownTier;
    skinReward = fill;
    modelDue = true;
    if (SkinShop::cardModelsAhead) MakeModel();
    // Needs no model, so the marks are right even while the model is still due.
    paintTier();
}

void WeaponCard::MakeModel() {
    if (!modelDue) return;
    modelDue = false;
    instantiate();
    SkinShop* shop = S::SkinShop();
    // Uses the current owned state, so a purchase made before the model existed shows correctly.
    // Without a shop or a material the model keeps its own look.
    eng::Material* look = shop ? (bought ? shop->boughtMaterial : shop->notBoughtMaterial) : nullptr;
    if (look)
        for (eng::MeshRenderer* r : renderers) r->material = look;
}

void WeaponCard::UnlockWeapon() {
    if (particles) particles->Play();
    // While the model is still due there are no renderers to repaint, and this flag makes
    // MakeModel choose the owned material later.
    bought = true;
    if (SkinShop* shop = S::SkinShop(); shop && shop->boughtMaterial)
        for (eng::MeshRenderer* r : renderers) r->material = shop->boughtMaterial;
    paintTier();
}

void WeaponCard::UpgradeWeapon() {
    if (particles) particles->Play();
    if (instantiatedObject) scene().Destroy(instantiatedObject);
    instantiatedObject = nullptr;
    // These pointers belong to the model just destroyed and must go before anything paints through
    // them.
    renderers.clear();
    tier += 1;
    paintTier();
    const WeaponInfo* record = WeaponInfo::RetrieveInfo(weaponKey);
    if (!record) return;
    // The tier is the index: with three prefabs, tier 2 takes the last one, and tier 3 gives null,
    // which leaves the card without a model.
    prefab = size_t(tier) < record->shopPrefabsByTier.size() ? record->shopPrefabsByTier[size_t(tier)] : nullptr;
    // A card whose model is still to be made makes the new tier's when it is.
    if (!modelDue) instantiate();
    // The new model arrives with its prefab's materials, so the owned look has to be applied
    // again.
    if (SkinShop* shop = S::SkinShop(); shop && shop->boughtMaterial)
        for (eng::MeshRenderer* r : renderers) r->material = shop->boughtMaterial;
    // Done last, so the shop sets up the purchase from the card's new tier and prefab.
    if (SkinShop* shop = S::SkinShop()) shop->SetupWeaponPurchase(this);
}

eng::Sequence WeaponCard::detectTap() {
    while (pointerHeld()) co_await eng::NextFrame();
    if (SkinShop* shop = S::SkinShop()) shop->SetupWeaponPurchase(this);
}
