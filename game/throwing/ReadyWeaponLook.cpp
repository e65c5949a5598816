/*
 * Polls the player each frame for the ready weapon and poses it for the camera. When a weapon
 * starts hanging, its mesh bounds are measured once and its shadow flags saved; later frames reuse
 * those figures to place the weapon and the disc beneath it. Once the weapon is thrown or
 * replaced, the saved flags go back before another one is measured.
 */
#include "game/throwing/ReadyWeaponLook.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "game/throwing/Explosive.h"
#include "game/throwing/Player.h"

void ReadyWeaponLook::Reflect(eng::Fields<ReadyWeaponLook>& f) {
    f.Field("shadow", &ReadyWeaponLook::shadow)
        .Field("apparentRadius", &ReadyWeaponLook::apparentRadius)
        .Field("explosiveDrop", &ReadyWeaponLook::explosiveDrop)
        .Field("bobHeight", &ReadyWeaponLook::bobHeight)
        .Field("bobSpeed", &ReadyWeaponLook::bobSpeed)
        .Field("swayDegrees", &ReadyWeaponLook::swayDegrees)
        .Field("shadowGap", &ReadyWeaponLook::shadowGap);
}

void ReadyWeaponLook::take(eng::Object* weapon) {
    held = weapon;
    time = 0.0f;
    baseRotation = weapon->LocalRotation();
    renderers.clear();
    castShadows.clear();
    weapon->GetAllInChildren<eng::MeshRenderer>(renderers, true);
    eng::Bounds box;
    const glm::mat4 toNode = glm::inverse(weapon->WorldMatrix());
    for (eng::MeshRenderer* r : renderers) {
        // Saved before the switch-off and pushed in step with renderers, since release() pairs the
        // two lists by index.
        castShadows.push_back(r->castShadows);
        r->castShadows = false;
        if (r->mesh) box.Add(r->mesh->bounds.Transformed(toNode * r->object().WorldMatrix()));
    }
    if (box.Empty()) {
        // With no mesh to measure, radius equals apparentRadius, so distanceFactor comes out as 1
        // and the weapon stays at the spawn point's distance.
        radius = apparentRadius;
        bottom = apparentRadius;
        centreOffset = glm::vec3(0.0f);
        return;
    }
    // Measured in the node's own axes at its hanging pose, then turned into the world's.
    const glm::vec3 size = box.Size() * weapon->LossyScale();
    radius = std::max(0.02f, 0.5f * std::max(size.x, std::max(size.y, size.z)));
    centreOffset = glm::vec3(weapon->WorldMatrix() * glm::vec4(box.Center(), 1.0f)) - weapon->Position();
    eng::Bounds world = box.Transformed(weapon->WorldMatrix());
    bottom = std::max(0.01f, world.Center().y - world.min.y);
}

void ReadyWeaponLook::release() {
    for (size_t i = 0; i < renderers.size() && i < castShadows.size(); ++i)
        if (renderers[i]) renderers[i]->castShadows = castShadows[i];
    renderers.clear();
    castShadows.clear();
    held = nullptr;
    distanceFactor = 1.0f;
}

void ReadyWeaponLook::OnUpdate() {
    Player* player = Get<Player>();
    eng::Object* weapon = player ? player->rigidbodyTransform : nullptr;
    // The ready weapon hangs under the player's node; once thrown it belongs to the thrown holder.
    const bool hanging = weapon && weapon->Parent() == &object() && !player->reloading;
    // Must come before take(), which clears the saved flags: the old weapon would otherwise fly on
    // without its shadow.
    if (held && (held != weapon || !hanging)) release();
    if (!hanging) {
        if (shadow) shadow->SetActive(false);
        return;
    }
    if (!held) take(weapon);

    const eng::Camera* camera = eng::Camera::Main();
    if (!camera || !player->spawnPoint) return;
    time += float(eng::Time::deltaTime);
    const glm::vec3 eye = camera->object().Position();
    const glm::vec3 spawn = player->spawnPoint->Position();
    // A big weapon hangs further out along the same line of sight: same place on the screen,
    // about the same size as any other.
    distanceFactor = std::max(1.0f, radius / std::max(apparentRadius, 1e-3f));
    // A radius of 0.22 against an apparentRadius of 0.11 gives a factor of 2: twice as far from
    // the eye, hence about half as large on screen.
    glm::vec3 centre = eye + (spawn - eye) * distanceFactor;
    if (weapon->Get<Explosive>()) centre.y -= explosiveDrop * distanceFactor;
    centre.y += std::sin(time * bobSpeed) * bobHeight;
    const float sway = std::sin(time * bobSpeed * 0.5f + 0.7f) * swayDegrees;
    // Built from baseRotation each frame, so the sway never accumulates.
    weapon->SetLocalRotation(glm::angleAxis(glm::radians(sway), glm::vec3(0.0f, 1.0f, 0.0f)) * baseRotation);
    // Subtracting the offset puts the mesh centre, not the node's origin, on the view line.
    weapon->SetPosition(centre - centreOffset);

    if (shadow) {
        shadow->SetActive(true);
        // Shrinks and lightens as the weapon bobs up, like a shadow on a surface just below.
        const float lift = 1.0f - 0.12f * std::sin(time * bobSpeed);
        shadow->SetPosition(glm::vec3(centre.x, centre.y - bottom - shadowGap, centre.z));
        // Lift runs from 0.88 to 1.12, so a radius of 0.1 gives a scale between about 0.20 and
        // 0.26.
        shadow->SetLocalScale(glm::vec3(radius * 2.3f * lift, radius * 2.3f * lift, 1.0f));
    }
}
