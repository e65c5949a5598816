/*
 * Keeps one preview model at a time under the stand's object and tints it while the stand is
 * locked. Both Show calls clear the old model, choose a template and pass the new instance to
 * adopt, which records each renderer's material before SetLocked may tint it. Materials and
 * renderers are matched by index, so adopt and SetLocked gather the renderers with the same call.
 * If no template is found, the placeholder appears and the Show call returns false. The locked
 * flag outlives a swap of models.
 */
#include "game/ui/PreviewStand.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/ModelImage.h"
#include "engine/ui/Text.h"
#include "game/core/S.h"
#include "game/shop/CharacterInfo.h"
#include "game/shop/WeaponInfo.h"
#include "game/ui/DisplayDress.h"

namespace {
constexpr int kUiLayer = 5;

// How a character is named on the reward screens.
const char* characterName(CharacterKey k) {
    switch (k) {
        case CharacterKey::Vampire: return "吸血鬼";
        case CharacterKey::Robber: return "劫匪";
        case CharacterKey::Boss: return "老板";
        case CharacterKey::Hipster: return "文艺青年";
        case CharacterKey::Pimp: return "大亨";
        case CharacterKey::Deadpool: return "死侍";
        case CharacterKey::Batman: return "蝙蝠侠";
        case CharacterKey::CaptainAmerica: return "美国队长";
        case CharacterKey::Hogman: return "猪头人";
        case CharacterKey::Cyclops: return "独眼侠";
        case CharacterKey::Thor: return "雷神";
        case CharacterKey::Effreet: return "火焰精灵";
        case CharacterKey::Void: return "虚空使者";
        case CharacterKey::Scarecrow: return "稻草人";
        case CharacterKey::WhiteWalker: return "冰霜行者";
        case CharacterKey::Homer: return "秃头大叔";
        case CharacterKey::Marge: return "蓝发大妈";
        // ShowCharacter sets the caption before its lookup, so a key with no case here still gets
        // a name.
        default: return "神秘角色";
    }
}
}  // namespace

void PreviewStand::Reflect(eng::Fields<PreviewStand>& f) {
    f.Field("lockedTint", &PreviewStand::lockedTint)
        .Field("caption", &PreviewStand::caption)
        .Field("placeholder", &PreviewStand::placeholder)
        .Field("displayModel", &PreviewStand::displayModel);
}

eng::ModelImage* PreviewStand::Image() const { return object().Get<eng::ModelImage>(); }

void PreviewStand::clear() {
    if (model) scene().Destroy(model);
    model = nullptr;
    // Entries left over from the old model would shift the next one's, and SetLocked would hand
    // its renderers the wrong materials.
    shared.clear();
}

void PreviewStand::adopt(eng::Object* instance, bool animated) {
    model = instance;
    if (!model) return;
    model->SetLayerRecursively(kUiLayer);
    // A character's tile follows its animation every frame; a weapon's only as it turns.
    if (eng::ModelImage* image = Image()) image->live = animated;
    std::vector<eng::MeshRenderer*> renderers;
    model->GetAllInChildren(renderers, true);
    // Recorded before SetLocked below, because unlocking needs the untinted material to put back.
    for (eng::MeshRenderer* r : renderers) shared.push_back(r->material);
    if (placeholder) placeholder->SetActive(false);
    // Applies the flag kept from before the swap: a stand locked earlier tints its new model at
    // once.
    SetLocked(locked);
}

bool PreviewStand::ShowWeapon(WeaponKey key, int tier) {
    clear();
    if (caption) caption->SetText("");
    const WeaponInfo* info = S::Weapons() ? WeaponInfo::RetrieveInfo(*S::Weapons(), key) : nullptr;
    eng::Template* t = nullptr;
    if (info) {
        // The tier's shop prefab wins, and a missing or null entry falls back to the plain prefab
        // of the same tier. With tier 2, two shop entries and three plain ones, prefabsByTier[2]
        // is used. A negative tier fails both tests before the cast to size_t could wrap it.
        if (tier >= 0 && size_t(tier) < info->shopPrefabsByTier.size()) t = info->shopPrefabsByTier[size_t(tier)];
        if (!t && tier >= 0 && size_t(tier) < info->prefabsByTier.size()) t = info->prefabsByTier[size_t(tier)];
    }
    if (!t) {
        if (placeholder) placeholder->SetActive(true);
        return false;
    }
    adopt(scene().Instantiate(*t, &object()), false);
    return true;
}

bool PreviewStand::ShowCharacter(CharacterKey key) {
    clear();
    if (caption) caption->SetText(characterName(key));
    const CharacterInfo* info = S::Characters() ? RetrieveCharacterInfo(*S::Characters(), key) : nullptr;
    // A skin with a body of its own brings its template; every other one dresses the common body.
    eng::Template* t = info && info->respawnable && info->shopPrefab ? info->shopPrefab : displayModel;
    // The common body alone is not enough: a key without a catalogue entry ends here too.
    if (!info || !t) {
        // Nothing to dress: the stand shows its silhouette card.
        if (placeholder) placeholder->SetActive(true);
        return false;
    }
    eng::Object* instance = scene().Instantiate(*t, &object());
    // Pose and scale are reset relative to the stand, whatever the template brought; ShowWeapon
    // does no such reset.
    instance->SetLocalPose(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    instance->SetLocalScale(glm::vec3(1.0f));
    // Dressing comes before adopt, so the materials recorded for unlocking are those of the
    // dressed body.
    if (DressDisplayModel) DressDisplayModel(*instance, key);
    adopt(instance, true);
    return true;
}

void PreviewStand::SetLocked(bool on) {
    locked = on;
    if (!model) return;
    std::vector<eng::MeshRenderer*> renderers;
    model->GetAllInChildren(renderers, true);
    // Bounded by both lists, so the index stays valid if the number of renderers has changed since
    // adopt.
    for (size_t i = 0; i < renderers.size() && i < shared.size(); ++i) {
        eng::MeshRenderer* r = renderers[i];
        if (!on) {
            r->SetSharedMaterial(shared[i]);
            continue;
        }
        eng::Material* m = r->MaterialInstance();
        if (m) m->SetColor("_Color", lockedTint);
    }
}
