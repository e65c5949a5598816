/*
 * Runs one person in a level: dresses it in a skin, makes a physical skeleton follow an animated
 * one, and turns it into a ragdoll and back when it is knocked over. The flag animate decides who
 * moves the body. While it is true animateBones copies the pose; fallDown clears it, animateBones
 * then frees the bodies and starts moveRoot, and once getUpSequence sets it again moveRoot
 * restarts animateBones. OnCreate has to run before OnStart, since it collects the bones, bodies
 * and colliders that the coroutines from activateCharacter work on.
 */
#include "game/characters/Character.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/shop/CharacterInfo.h"
#include "game/throwing/Player.h"

namespace {
// Breakables are on this layer; the seat ray looks for nothing else.
constexpr int kBreakableLayer = 9;
constexpr float kSeatRayLength = 10.0f;
// The first five cloth textures dress the common body.
constexpr int kClothChoices = 5;
// Animation parameters the controllers offer.
constexpr const char* kDown = "Down";
constexpr const char* kGetUp = "GetUp";
constexpr const char* kSwitchBasicMove = "SwitchBasicMove";
constexpr const char* kGetUpOnBack = "GetUpOnBack";
constexpr const char* kFreakout = "Freakout";
constexpr const char* kStopSitting = "StopSitting";
constexpr const char* kRandomTauntIndex = "RandomTauntIndex";

// Non-owning pointers, added in OnCreate and removed in OnDestroy. The list is built on the first
// call, so it does not depend on the initialisation order of other globals.
std::vector<Character*>& people() {
    static std::vector<Character*> list;
    return list;
}

// Parents come before their children, in child order. The pose driver pairs the two skeletons by
// index in these lists, so both hierarchies must have the same shape and order.
void gather(eng::Object* node, std::vector<eng::Object*>& out) {
    out.push_back(node);
    for (eng::Object* child : node->Children()) gather(child, out);
}

// The node that carries an effect (each effect sits under a holder of its own).
eng::Object* holderOf(eng::ParticleSystem* p) {
    if (!p) return nullptr;
    eng::Object* parent = p->object().Parent();
    return parent ? parent : &p->object();
}

// Steps at most maxDelta along the line without overshooting: from 0 to 3 with a limit of 1 gives
// 1. The tiny-length test keeps the division below away from zero.
glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxDelta) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return to;
    return from + d * (maxDelta / len);
}

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap keeps
    // rounding from pushing acos out of its domain. A dot of 0.924 is about 45 degrees, so a limit
    // of 15 slerps a third of the way.
    const float dot = std::min(std::abs(glm::dot(from, to)), 1.0f);
    const float angle = glm::degrees(2.0f * std::acos(dot));
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}
}  // namespace

void Character::Reflect(eng::Fields<Character>& f) {
    f.Field("knockdownParticles", &Character::knockdownParticles)
        .Field("knockoutParticles", &Character::knockoutParticles)
        .Field("cursingParticles", &Character::cursingParticles)
        .Field("exclamationParticles", &Character::exclamationParticles)
        .Field("hatHolder", &Character::hatHolder)
        .Field("meshRenderer", &Character::meshRenderer)
        .Field("headTransform", &Character::headTransform)
        .Field("animators", &Character::animators)
        .Field("armatureParent", &Character::armatureParent)
        .Field("armatureRoot", &Character::armatureRoot)
        .Field("animatedArmatureRoot", &Character::animatedArmatureRoot)
        .Field("clothColors", &Character::clothColors)
        .Field("predefinedSkin", &Character::predefinedSkin)
        .Field("actionType", &Character::actionType)
        .Field("hitPoints", &Character::hitPoints)
        .Field("selfDeactivationChance", &Character::selfDeactivationChance)
        .Field("respawned", &Character::respawned);
}

// This is the live list, so creating or destroying people while iterating over it invalidates the
// iterators.
const std::vector<Character*>& Character::All() { return people(); }

const std::string& Character::PersonName() const { return object().name; }

// ----- creation -----

void Character::OnCreate() {
    // Absence roll: some people are simply not at home in this level.
    const int r = eng::Random::Range(0, 100);
    // The chance is a percentage: at 30 the rolls 0 to 29 switch the person off, and at 0 none
    // does. Returning here also keeps an absent person out of All().
    if (selfDeactivationChance > float(r)) {
        object().SetActive(false);
        return;
    }
    people().push_back(this);
    bones.clear();
    animatedBones.clear();
    rigidbodies.clear();
    colliders.clear();
    if (armatureRoot) gather(armatureRoot, bones);
    if (animatedArmatureRoot) gather(animatedArmatureRoot, animatedBones);
    if (armatureRoot) armatureRoot->GetAllInChildren(rigidbodies, true);
    object().GetAllInChildren(colliders, true);
    // Arriving: nothing collides with the person until it has settled into its pose.
    for (eng::Collider* c : colliders) c->SetTrigger(true);
    animate = true;
    // Keeps the starting hit points; the knockdown, seat and freakout limits are fractions of
    // this, not of what is left.
    maxThreshold = hitPoints;
    animator = animatedArmatureRoot ? animatedArmatureRoot->GetInParent<eng::Animator>() : nullptr;
    yOffset = armatureParent ? armatureParent->Position().y : 0.0f;
    // Has to come last: it needs the animator found above and may overwrite yOffset.
    replaceAction();
}

void Character::OnDestroy() {
    auto& list = people();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Character::replaceSelf(CharacterKey key, ActionType type) {
    // Makes OnStart skip the body swap and the dressing, as this person already counts as the
    // replacement.
    respawned = true;
    predefinedSkin = key;
    actionType = type;
    replaceAction();
}

void Character::replaceAction() {
    // The index is a position in the animators list, so the order of that list is fixed by this
    // switch. Actions without a case, Sleeping among them, share entry 4 and put the armature
    // parent at height 0.
    int index = 4;
    switch (actionType) {
        case ActionType::SillyDancing: index = 1; break;
        case ActionType::Sitting: index = 2; break;
        case ActionType::Breakdancing: index = 0; break;
        case ActionType::LookingAround: index = 3; break;
        default: index = 4; break;
    }
    if (index == 4) yOffset = 0.0f;
    if (animator && size_t(index) < animators.size() && animators[size_t(index)])
        animator->SetController(animators[size_t(index)]);
}

// The catalogue record of the skin; a key the catalogue does not know (an old save, a removed
// skin) dresses the person as the common body rather than leaving it without a record.
const CharacterInfo* Character::retrieveInfo() {
    const CharacterInfo* info = CharacterInfo::RetrieveInfo(predefinedSkin);
    if (info) return info;
    eng::Log::Warn(std::string("no catalogue record for skin ") + eng::EnumName(predefinedSkin) + ", dressing as Normal");
    predefinedSkin = CharacterKey::Normal;
    return CharacterInfo::RetrieveInfo(CharacterKey::Normal);
}

void Character::OnStart() {
    GameLogic* logic = S::GameLogic();
    if (predefinedSkin == CharacterKey::Normal && logic) {
        auto& owned = logic->OwnedCharacters();
        // Normal doubles as "not chosen yet": such a person takes a random owned skin, which may
        // itself be Normal.
        if (owned.Count() > 0) predefinedSkin = owned[size_t(eng::Random::Range(0, int(owned.Count())))];
    }
    if (logic) {
        const auto [recentKey, replace] = logic->RecentPurchasedCharacter();
        if (replace) {
            logic->DeactivateCharacterRespawn();
            // The recent purchase wins over both the preset skin and the random pick above.
            predefinedSkin = recentKey;
            eng::Log::Info(std::string("replacing with ") + eng::EnumName(recentKey));
        }
    }
    const CharacterInfo* info = retrieveInfo();

    if (!respawned && info) {
        if (info->respawnable && info->inGamePrefab) {
            // The skin has a body of its own: a new person takes this one's place and pose.
            eng::Object* made =
                scene().Instantiate(*info->inGamePrefab, object().Position(), object().Rotation(), nullptr);
            if (Character* replacement = made ? made->Get<Character>() : nullptr) {
                // Without this flag the new person's OnStart would find the same record and spawn
                // yet another body. The skin and action must also be in place before that OnStart
                // reads them.
                replacement->respawned = true;
                replacement->predefinedSkin = predefinedSkin;
                replacement->actionType = actionType;
                replacement->replaceAction();
            }
            // Destroyed at the end of the frame: this step and the rest of the frame still
            // run over a whole object.
            animate = false;
            scene().Destroy(&object());
            return;
        }
        if (predefinedSkin != CharacterKey::Normal) {
            if (meshRenderer && info->mesh) meshRenderer->mesh = info->mesh;
        } else {
            // The common body wears one random hat from its record, while any other skin gets all
            // of its hats further down.
            if (!info->hats.empty()) instantiateHat(info->hats[size_t(eng::Random::Range(0, int(info->hats.size())))]);
            // The roll does not depend on how many textures are set: with only three, a choice of
            // 3 or 4 leaves the material as it is.
            const int choice = eng::Random::Range(0, kClothChoices);
            if (meshRenderer && size_t(choice) < clothColors.size())
                if (eng::Material* m = meshRenderer->MaterialInstance()) m->SetTexture("_BaseMap", clothColors[size_t(choice)]);
        }
    }
    // Stands outside the block above so that replacement bodies, which skip that block, get their
    // hats too.
    if (predefinedSkin != CharacterKey::Normal && info)
        for (eng::Template* hat : info->hats) instantiateHat(hat);

    // The person no longer moves with the room template it was placed by.
    object().SetParent(nullptr, true);
    activateCharacter();
}

void Character::instantiateHat(eng::Template* hatPrefab) {
    if (!hatPrefab || !hatHolder) return;
    eng::Object* hat = scene().Instantiate(*hatPrefab, hatHolder);
    if (!hat || hat->Children().empty()) return;
    // Only the first child is the hat proper. It leaves the hierarchy and is held to the head by
    // its joint, so it moves as a physics body, while the instantiated wrapper stays under
    // hatHolder.
    eng::Object* loose = hat->Children().front();
    loose->SetParent(nullptr, true);
    eng::RigidBody* head = headTransform ? headTransform->Get<eng::RigidBody>() : nullptr;
    if (eng::FixedJoint* joint = loose->Get<eng::FixedJoint>()) joint->SetConnectedBody(head);
}

void Character::activateCharacter() {
    Start(animateBones());
    Start(changeMoves());
    // The colliders become solid after one second, about when the first blend in animateBones
    // ends.
    Start(activateColliders(false, 1.0f));
    Start(repositionParticles());
    if (actionType == ActionType::Sitting) Start(checkSeat());
    if (actionType == ActionType::Sleeping && knockoutParticles) knockoutParticles->Play();
}

eng::Sequence Character::activateColliders(bool state, float timer) {
    co_await eng::Seconds(timer);
    for (eng::Collider* c : colliders) c->SetTrigger(state);
}

void Character::setKinematic(bool state) {
    for (eng::RigidBody* rb : rigidbodies) {
        // Gravity is the opposite of kinematic: bodies are either placed by the pose driver or
        // left to physics.
        rb->SetKinematic(state);
        rb->SetUseGravity(!state);
    }
}

// ----- the pose driver -----

eng::Sequence Character::animateBones() {
    // Works in three stages: a blend of about a second into the animated pose, speed-limited
    // tracking for as long as animate holds, then release to physics. It runs anew after each
    // getting up, so the blend also lifts the body out of its ragdoll pose.
    setKinematic(true);
    bool crossFaded = false;
    bool firstBlendFrame = true;
    float e = 0.0f;
    // Bones beyond the shorter list have no partner and are not driven.
    const size_t n = std::min(bones.size(), animatedBones.size());
    // The same multiplier gives units per second for position and, times ten, degrees per second
    // for rotation: at 10 and a frame of 0.02 s a bone moves up to 0.2 units and turns up to 2
    // degrees.
    auto track = [&]() {
        const float dt = eng::Time::deltaTime;
        for (size_t i = 0; i < n; ++i) {
            eng::Object* b = bones[i];
            const eng::Object* a = animatedBones[i];
            b->SetLocalPose(moveTowards(b->LocalPosition(), a->LocalPosition(), speedMultiplier * dt),
                            rotateTowards(b->LocalRotation(), a->LocalRotation(), speedMultiplier * dt * 10.0f));
        }
    };
    while (animate) {
        if (!crossFaded) {
            if (!firstBlendFrame && e >= 1.0f) {
                crossFaded = true;
                // Releases checkSeat, which must not look for the seat before the skeleton has
                // arrived in its pose.
                posed = true;
            } else {
                firstBlendFrame = false;
                e += eng::Time::deltaTime;
                // Each frame mixes from where the bone already is, so the blend speeds up: with
                // frames of 0.25 s the distance left is 75%, 37.5%, 9.4% and then 0. The last step
                // has t at 1 and lands exactly on the target.
                const float t = std::clamp(e, 0.0f, 1.0f);
                for (size_t i = 0; i < n; ++i) {
                    eng::Object* b = bones[i];
                    const eng::Object* a = animatedBones[i];
                    b->SetLocalPose(glm::mix(b->LocalPosition(), a->LocalPosition(), t),
                                    glm::slerp(b->LocalRotation(), a->LocalRotation(), t));
                }
                co_await eng::NextFrame();
                if (!animate) {
                    // Knocked down during the blend: one tracking step, then the ragdoll.
                    track();
                    co_await eng::NextFrame();
                    break;
                }
                continue;
            }
        }
        track();
        co_await eng::NextFrame();
    }
    // The ragdoll: the body parts fall under physics from where the animation left them.
    setKinematic(false);
    // Taken at the moment of release, so that moveRoot can keep the parent at the same horizontal
    // distance from the falling root.
    if (armatureParent && armatureRoot) offset = armatureParent->Position() - armatureRoot->Position();
    if (appliableForceRigidbody)
        appliableForceRigidbody->SetVelocity((appliableForceRigidbody->object().Position() - appliableForce) * 100.0f);
    Start(moveRoot());
}

eng::Sequence Character::moveRoot() {
    if (!armatureRoot || !armatureParent) co_return;
    // The root leaves armatureParent first; otherwise moving the parent after the root would drag
    // the ragdoll along with it.
    armatureRoot->SetParent(&object(), true);
    while (true) {
        // Set by getUpSequence. The root goes back under its parent before the new pose driver
        // starts, because that driver writes local poses.
        if (animate) {
            armatureRoot->SetParent(armatureParent, true);
            Start(animateBones());
            co_return;
        }
        const glm::vec3 p = armatureRoot->Position() + offset;
        // Follows the ragdoll sideways only. With the root at (2, 0.3, 5) and an offset of (0.1,
        // 0, 0) the parent goes to (2.1, yOffset, 5), so the person gets up at its proper height
        // wherever it lies.
        armatureParent->SetPosition(glm::vec3(p.x, yOffset, p.z));
        co_await eng::NextFrame();
    }
}

eng::Sequence Character::changeMoves() {
    while (true) {
        // A new random wait for each round keeps people from changing their moves in step.
        const float endTime = eng::Random::Range(4.0f, 5.5f);
        float sum = 0.0f;
        while (sum < endTime) {
            co_await eng::NextFrame();
            sum += eng::Time::deltaTime;
        }
        if (animator) animator->SetTrigger(kSwitchBasicMove);
    }
}

eng::Sequence Character::repositionParticles() {
    if (eng::Object* h = holderOf(knockdownParticles); h && headTransform) h->SetParent(headTransform, true);
    // These holders copy only the head's position and keep their own rotation, unlike the
    // knockdown holder, which is parented to the head.
    eng::Object* followers[] = {holderOf(knockoutParticles), holderOf(cursingParticles),
                                holderOf(exclamationParticles)};
    while (true) {
        if (headTransform) {
            const glm::vec3 head = headTransform->Position();
            for (eng::Object* h : followers)
                if (h) h->SetPosition(head);
        }
        co_await eng::NextFrame();
    }
}

// ----- the seat -----

eng::Object* Character::getSeatObject() const {
    if (!armatureRoot) return nullptr;
    eng::RaycastHit hit;
    if (eng::Physics::Raycast(armatureRoot->Position(), glm::vec3(0, -1, 0), hit, kSeatRayLength,
                              eng::Physics::LayerBit(kBreakableLayer)))
        return hit.object;
    return nullptr;
}

eng::Sequence Character::checkSeat() {
    // The seat is what lies under the seated pose: the physical skeleton arrives in it over the
    // first blend (it starts in the template's rest pose, above another part of the furniture).
    co_await eng::Until([this] { return posed || !animate; });
    // The loop below compares against whatever this first ray found, and it casts a new ray each
    // frame. A seat that breaks and a person knocked off it both change the result.
    eng::Object* seat = getSeatObject();
    while (getSeatObject() == seat && hitPoints > maxThreshold * 0.5f) co_await eng::NextFrame();
    // The seat is gone (or the person is badly hurt): it never sits again.
    yOffset = 0.0f;
    if (animator) animator->SetBool(kStopSitting, true);
    // Makes every later getUpSequence choose the freakout.
    fallen = true;
    fallDown("seat");
}

// ----- damage -----

void Character::checkDamage(const glm::vec3& damageVector, eng::RigidBody* rigidbodyHit,
                            const glm::vec3& damageDirection) {
    // Only the length of the vector counts as damage.
    const float m = glm::length(damageVector);
    if (hitPoints > 0.0f) hitPoints -= m;
    // A hit of at least a twentieth of the starting hit points knocks the person over: from 100
    // that is 5, and a hit of 4 is merely subtracted. Once the points are used up any hit does.
    if (m >= maxThreshold / 20.0f || hitPoints <= 0.0f) {
        // Stored before the fall because animateBones applies the push later, when it next resumes
        // and lets the bodies go.
        appliableForceRigidbody = rigidbodyHit;
        appliableForce = damageDirection;
        fallDown("hit");
    }
}

void Character::receiveExplosion(eng::RigidBody* childRigidbody, float force, float radius, const glm::vec3& point,
                                 float damage) {
    if (hitPoints > 0.0f) hitPoints -= damage;
    // Every dose knocks the person over, whatever its damage.
    fallDown("explosion");
    // fallDown only clears the flag, and the pose driver frees the bodies when it next resumes.
    // They are freed here at once because a kinematic body ignores forces.
    setKinematic(false);
    if (childRigidbody) childRigidbody->AddExplosionForce(force * 15.0f, point, radius, 5.0f, eng::ForceMode::Force);
}

void Character::fallDown(const char* cause) {
    // Read before the flag is cleared, so the trace can tell a fresh fall from a knock to someone
    // already down.
    const bool wasStanding = animate;
    animate = false;
    if (cursingParticles) {
        cursingParticles->Clear();
        cursingParticles->Stop();
    }
    if (exclamationParticles) exclamationParticles->Stop();
    if (actionType == ActionType::Sleeping && knockoutParticles) knockoutParticles->Stop();
    if (animator) animator->SetTrigger(kDown);
    if (hitPoints > 0.0f) {
        // Each knock restarts the wait: hit at 0 s and again at 2 s, the person gets up at 5 s,
        // not at 3 s.
        getUp.Stop();
        getUp = Start(getUpSequence());
        // One line per knock and frame (an explosion reaches several body parts at once).
        if (lastKnockFrame != eng::Time::frameCount) {
            eng::Trace::Event("knockdown", {{"person", PersonName()}, {"cause", cause}, {"standing", wasStanding}});
        }
        lastKnockFrame = eng::Time::frameCount;
    } else {
        if (knockoutParticles) knockoutParticles->Play();
        // Hits on a person already out come through here again, but the knockout is reported once.
        if (!knockoutTraced) {
            knockoutTraced = true;
            eng::Trace::Event("knockout", {{"person", PersonName()}, {"cause", cause}});
        }
    }
}

// ----- getting up -----

eng::Sequence Character::getUpSequence() {
    co_await eng::Seconds(0.5f);
    if (knockdownParticles) knockdownParticles->Play();
    co_await eng::Seconds(2.5f);
    if (knockdownParticles) knockdownParticles->Stop();
    // A person can be knocked out during the wait, and fallDown does not stop this sequence in
    // that case, so it ends here.
    if (hitPoints <= 0.0f) co_return;
    const glm::vec3 forward = armatureRoot ? armatureRoot->Forward() : glm::vec3(0, 0, 1);
    // The angle between the root's forward axis and straight up: 0 degrees when it faces the sky,
    // 180 when it faces the floor. Below 90 counts as lying on the back. It is measured while the
    // ragdoll still lies there, before animate is set.
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(forward), glm::vec3(0, 1, 0)), -1.0f, 1.0f)));
    bool freakout = false;
    if (hitPoints <= maxThreshold * 0.5f || fallen || actionType == ActionType::Sleeping) {
        if (animator) animator->SetInteger(kRandomTauntIndex, eng::Random::Range(0, 3));
        if (armatureParent) {
            if (::Player* player = S::Player()) {
                const glm::vec3 from = armatureParent->Position();
                glm::vec3 to = player->object().Position();
                // Levels the target with the armature parent so that the person turns about the
                // vertical and does not tilt towards the player.
                to.y = from.y;
                armatureParent->LookAt(to);
            }
        }
        if (exclamationParticles) exclamationParticles->Play();
        freakout = true;
    }
    const bool onBack = angle < 90.0f;
    if (animator) {
        // Both flags are set before the trigger, so they already hold their new values when the
        // controller reacts to it.
        animator->SetBool(kGetUpOnBack, onBack);
        animator->SetBool(kFreakout, freakout);
        animator->SetTrigger(kGetUp);
    }
    // Hands the body back: moveRoot sees this on its next turn and starts animateBones.
    animate = true;
    ++getUpCount;
    eng::Trace::Event("getup", {{"person", PersonName()}, {"onBack", onBack}, {"freakout", freakout}});
    if (eng::Object* h = holderOf(cursingParticles)) h->LookAt(glm::vec3(0, 0, -1));
    if (eng::Object* h = holderOf(exclamationParticles)) h->LookAt(glm::vec3(0, 0, -1));
    // Plays on after this sequence ends, until the next fallDown clears it.
    if (cursingParticles) cursingParticles->Play();
}
