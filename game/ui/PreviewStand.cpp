#include "game/ui/PreviewStand.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Text.h"
#include "game/core/S.h"
#include "game/shop/CharacterInfo.h"
#include "game/shop/WeaponInfo.h"

namespace {
constexpr int kUiLayer = 5;

// How a character or weapon is named on the reward screens.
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
        default: return "神秘角色";
    }
}
}  // namespace

void PreviewStand::Reflect(eng::Fields<PreviewStand>& f) {
    f.Base<eng::Graphic>()
        .Field("turnSpeed", &PreviewStand::turnSpeed)
        .Field("tilt", &PreviewStand::tilt)
        .Field("fill", &PreviewStand::fill)
        .Field("lockedTint", &PreviewStand::lockedTint)
        .Field("caption", &PreviewStand::caption)
        .Field("placeholder", &PreviewStand::placeholder);
}

void PreviewStand::OnUpdate() { angle = std::fmod(angle + turnSpeed * eng::Time::deltaTime, 360.0f); }

void PreviewStand::clear() {
    if (model) scene().Destroy(model);
    model = nullptr;
    shared.clear();
}

void PreviewStand::adopt(eng::Object* instance) {
    model = instance;
    if (!model) return;
    model->SetLayerRecursively(kUiLayer);
    std::vector<eng::MeshRenderer*> renderers;
    model->GetAllInChildren(renderers, true);
    for (eng::MeshRenderer* r : renderers) shared.push_back(r->material);
    if (placeholder) placeholder->SetActive(false);
    SetLocked(locked);
}

bool PreviewStand::ShowWeapon(WeaponKey key, int tier) {
    clear();
    if (caption) caption->SetText("");
    const WeaponInfo* info = S::Weapons() ? WeaponInfo::RetrieveInfo(*S::Weapons(), key) : nullptr;
    eng::Template* t = nullptr;
    if (info) {
        if (tier >= 0 && size_t(tier) < info->shopPrefabsByTier.size()) t = info->shopPrefabsByTier[size_t(tier)];
        if (!t && tier >= 0 && size_t(tier) < info->prefabsByTier.size()) t = info->prefabsByTier[size_t(tier)];
    }
    if (!t) {
        if (placeholder) placeholder->SetActive(true);
        return false;
    }
    adopt(scene().Instantiate(*t, &object()));
    return true;
}

bool PreviewStand::ShowCharacter(CharacterKey key) {
    clear();
    if (caption) caption->SetText(characterName(key));
    const CharacterInfo* info = S::Characters() ? RetrieveCharacterInfo(*S::Characters(), key) : nullptr;
    if (!info || !info->shopPrefab) {
        // No dressed model for this character yet: the stand shows its silhouette card.
        if (placeholder) placeholder->SetActive(true);
        return false;
    }
    adopt(scene().Instantiate(*info->shopPrefab, &object()));
    return true;
}

void PreviewStand::SetLocked(bool on) {
    locked = on;
    if (!model) return;
    std::vector<eng::MeshRenderer*> renderers;
    model->GetAllInChildren(renderers, true);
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

// ----- drawing -----

void PreviewStand::Paint(eng::UIMesh& mesh, const eng::UIPaintContext& context) {
    // A model cannot fade: in a group faded below half it is not drawn.
    if (!renderer || !model || !model->ActiveInHierarchy() || context.alpha < 0.5f) return;
    mesh.AddHook([this](int width, int height) { draw(width, height); });
}

void PreviewStand::draw(int width, int height) {
    auto* rect = object().Get<eng::RectNode>();
    if (!rect || !model || !renderer) return;
    const eng::UIRect r = rect->Rect();
    if (r.Width() <= 1.0f || r.Height() <= 1.0f) return;
    std::vector<eng::MeshRenderer*> renderers;
    model->GetAllInChildren(renderers);
    if (renderers.empty()) return;
    // The model in the stand's own space, and its bounds there.
    const glm::mat4 toStand = glm::inverse(object().WorldMatrix());
    eng::Bounds bounds;
    std::vector<glm::mat4> local;
    for (eng::MeshRenderer* m : renderers) {
        local.push_back(toStand * m->object().WorldMatrix());
        if (m->mesh) bounds.Add(m->mesh->bounds.Transformed(local.back()));
    }
    if (bounds.Empty()) return;
    const glm::vec3 size = bounds.Size();
    const float extent = std::max({size.x, size.y, size.z, 1e-4f});
    const float pixels = fill * std::min(r.Width(), r.Height()) / extent;
    // Screen pixels, y up: the rect's centre; the model's centre on the turning axis.
    glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f * (r.min + r.max), 0.0f));
    place = glm::scale(place, glm::vec3(pixels));
    place = glm::rotate(place, glm::radians(tilt), glm::vec3(1, 0, 0));
    place = glm::rotate(place, glm::radians(angle), glm::vec3(0, 1, 0));
    place = glm::translate(place, -bounds.Center());
    std::vector<eng::ModelDraw> draws;
    for (size_t i = 0; i < renderers.size(); ++i) draws.push_back({renderers[i], place * local[i]});
    // Screen pixels with the viewer on +z; depth over a generous slab.
    const float depth = 4.0f * float(std::max(width, height));
    renderer->DrawModels(draws, glm::ortho(0.0f, float(width), 0.0f, float(height), -depth, depth), width, height);
}
