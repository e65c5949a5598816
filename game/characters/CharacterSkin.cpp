#include "game/characters/CharacterSkin.h"

#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/shop/CharacterInfo.h"

void CharacterSkin::Reflect(eng::Fields<CharacterSkin>& f) {
    f.Field("skinnedMesh", &CharacterSkin::skinnedMesh)
        .Field("hatHolder", &CharacterSkin::hatHolder)
        .Field("headBone", &CharacterSkin::headBone)
        .Field("key", &CharacterSkin::key)
        .Field("respawned", &CharacterSkin::respawned)
        .Field("blockableParticles", &CharacterSkin::blockableParticles);
}

void CharacterSkin::Begin(CharacterKey key_) {
    begin(key_);
    spawnHats();
    setBlockableParticles();
}

void CharacterSkin::begin(CharacterKey key_) {
    key = key_;
    retreiveInfo();
    replaceMesh();
}

void CharacterSkin::retreiveInfo() {
    info = CharacterInfo::RetrieveInfo(key);
    // A key the catalogue does not know shows the common body rather than nothing.
    if (!info) info = CharacterInfo::RetrieveInfo(CharacterKey::Normal);
}

void CharacterSkin::replaceMesh() {
    // A skin with its own template already has its own body.
    if (!info || info->respawnable || !skinnedMesh) return;
    if (info->mesh) skinnedMesh->mesh = info->mesh;
}

void CharacterSkin::spawnHats() {
    if (!info || info->key == CharacterKey::Normal || !hatHolder) return;
    for (eng::Template* prefab : info->hats) {
        if (!prefab) continue;
        eng::Object* hat = scene().Instantiate(*prefab, hatHolder);
        if (!hat) continue;
        if (!hat->Children().empty()) {
            // A plain decoration: no joint, no body, no collider, on the display layer.
            eng::Object* first = hat->Children().front();
            first->SetLayerRecursively(DisplayLayer);
            if (auto* joint = first->Get<eng::FixedJoint>()) {
                joint->SetEnabled(false);
                first->RemoveComponent(joint);
            }
            if (auto* body = first->Get<eng::RigidBody>()) {
                body->SetEnabled(false);
                first->RemoveComponent(body);
            }
            if (auto* collider = first->Get<eng::MeshCollider>()) {
                collider->SetEnabled(false);
                first->RemoveComponent(collider);
            }
        }
        hat->SetLayer(DisplayLayer);
        hat->SetLocalPose(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        hats.push_back(hat);
    }
}

void CharacterSkin::setBlockableParticles() {
    // The engine's particle systems have no trigger module yet: the effects stay as authored.
    if (blockableParticles.empty()) return;
}
