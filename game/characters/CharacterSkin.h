#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "game/core/Enums.h"

namespace eng {
class Object;
class ParticleSystem;
class SkinnedMeshRenderer;
}  // namespace eng
struct CharacterInfo;

// Dresses a display model of a person (a shop card, the boss reward, the chest room) with a
// character skin: its body mesh and its hats as plain decorations on the UI layer.
//
// Use: instantiate a display-model template, then `model->Get<CharacterSkin>()->Begin(key)`.
class CharacterSkin : public eng::Component {
    SH_COMPONENT(CharacterSkin)
public:
    // ----- authored -----
    eng::SkinnedMeshRenderer* skinnedMesh = nullptr;
    eng::Object* hatHolder = nullptr;
    eng::Object* headBone = nullptr;
    // ----- set by Begin -----
    CharacterKey key = CharacterKey::Normal;
    const CharacterInfo* info = nullptr;
    bool respawned = false;
    // ----- authored (may be empty) -----
    std::vector<eng::ParticleSystem*> blockableParticles;

    static void Reflect(eng::Fields<CharacterSkin>& f);

    // Dresses the model: the record's mesh (unless the skin has its own template), every hat of
    // the record (none for Normal), the effects kept inside the display.
    void Begin(CharacterKey key_);
    void SpawnHats() { spawnHats(); }

    // The hats this model wears now (their instantiated roots under hatHolder).
    const std::vector<eng::Object*>& Hats() const { return hats; }

    static constexpr int DisplayLayer = 5;

private:
    void begin(CharacterKey key_);
    void retreiveInfo();
    void replaceMesh();
    void spawnHats();
    void setBlockableParticles();

    std::vector<eng::Object*> hats;
};
