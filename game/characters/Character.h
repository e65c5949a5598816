#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "game/core/Enums.h"

namespace eng {
class Animator;
class AnimatorController;
class Collider;
class Object;
class ParticleSystem;
class RigidBody;
class SkinnedMeshRenderer;
class Template;
class Texture;
}  // namespace eng
struct CharacterInfo;

// A person in a room: a body with two skeletons. The animated skeleton plays the idle action;
// the physical one carries the rigid bodies, colliders and the skinned mesh, follows the
// animation while the person stands and becomes a ragdoll when a hit, an explosion or a lost
// seat knocks the person down. Three seconds later it gets up again, unless its hit points
// have run out.
class Character : public eng::Component {
    SH_COMPONENT(Character)
public:
    // ----- authored -----
    eng::ParticleSystem* knockdownParticles = nullptr;
    eng::ParticleSystem* knockoutParticles = nullptr;
    eng::ParticleSystem* cursingParticles = nullptr;
    eng::ParticleSystem* exclamationParticles = nullptr;
    eng::Object* hatHolder = nullptr;
    eng::SkinnedMeshRenderer* meshRenderer = nullptr;
    eng::Object* headTransform = nullptr;
    // One controller per action: 0 Breakdancing, 1 SillyDancing, 2 Sitting, 3 LookingAround, 4 Sleeping.
    std::vector<eng::AnimatorController*> animators;
    eng::Object* armatureParent = nullptr;
    eng::Object* armatureRoot = nullptr;
    eng::Object* animatedArmatureRoot = nullptr;

    // ----- set on creation -----
    std::vector<eng::Object*> bones;
    std::vector<eng::Object*> animatedBones;
    std::vector<eng::RigidBody*> rigidbodies;
    float speedMultiplier = 50.0f;
    float maxThreshold = 0.0f;
    glm::vec3 offset{0.0f};
    bool animate = false;
    eng::Animator* animator = nullptr;
    std::vector<eng::Collider*> colliders;
    float yOffset = 0.0f;
    bool fallen = false;
    eng::RigidBody* appliableForceRigidbody = nullptr;
    glm::vec3 appliableForce{0.0f};

    // ----- authored -----
    std::vector<eng::Texture*> clothColors;
    CharacterKey predefinedSkin = CharacterKey::Normal;
    ActionType actionType = ActionType::SillyDancing;
    float hitPoints = 100.0f;
    float selfDeactivationChance = 0.0f;
    bool respawned = false;

    static void Reflect(eng::Fields<Character>& f);

    // ----- operations for other parts of the game -----
    // Contact damage on one body part: the contact's impulse, the part, the other object's position.
    void CheckDamage(const glm::vec3& damageVector, eng::RigidBody* rigidbodyHit, const glm::vec3& damageDirection) {
        checkDamage(damageVector, rigidbodyHit, damageDirection);
    }
    // One dose of explosion damage on one body part.
    void ReceiveExplosion(eng::RigidBody* childRigidbody, float force, float radius, const glm::vec3& point,
                          float damage) {
        receiveExplosion(childRigidbody, force, radius, point, damage);
    }
    // Turns this person into the replacement of another one (a skin with its own template).
    void ReplaceSelf(CharacterKey key, ActionType type) { replaceSelf(key, type); }
    float HitPoints() const { return hitPoints; }

    // ----- state queries (tests, the bot, the trace) -----
    bool Animating() const { return animate; }
    bool KnockedOut() const { return hitPoints <= 0.0f; }
    // A get-up countdown is running.
    bool GettingUp() const { return getUp.Running(); }
    int GetUpCount() const { return getUpCount; }
    // The display name in the trace.
    const std::string& PersonName() const;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // The scene's live people, in creation order (the bot aims at them, the benchmark counts them).
    static const std::vector<Character*>& All();

private:
    void replaceSelf(CharacterKey key, ActionType type);
    void replaceAction();
    void checkDamage(const glm::vec3& damageVector, eng::RigidBody* rigidbodyHit, const glm::vec3& damageDirection);
    void receiveExplosion(eng::RigidBody* childRigidbody, float force, float radius, const glm::vec3& point,
                          float damage);
    void fallDown(const char* cause);
    void activateCharacter();
    void instantiateHat(eng::Template* hatPrefab);
    void setKinematic(bool state);
    eng::Object* getSeatObject() const;
    const CharacterInfo* retrieveInfo();

    eng::Sequence animateBones();
    eng::Sequence moveRoot();
    eng::Sequence changeMoves();
    eng::Sequence repositionParticles();
    eng::Sequence checkSeat();
    eng::Sequence activateColliders(bool state, float timer);
    eng::Sequence getUpSequence();

    eng::SequenceHandle getUp;
    bool posed = false;  // the pose driver has blended into the animation once
    int getUpCount = 0;
    long lastKnockFrame = -1;
    bool knockoutTraced = false;
};
