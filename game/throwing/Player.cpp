#include "game/throwing/Player.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/EndSequence.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/shop/WeaponInfo.h"
#include "game/throwing/Thrown.h"
#include "game/ui/InGameUI.h"
#include "game/ui/SoundManager.h"

namespace {
// From this share of the room destroyed on, only explosive weapons are drawn.
constexpr float kExplosivesFrom = 0.8f;
// Directions shorter than this count as none: the weapon is released without speed.
constexpr float kMinDirectionLength = 0.00001f;
// The view faces the room with the slider centred: the player's node is turned half round.
constexpr float kYawOffset = -180.0f;
}  // namespace

void Player::Reflect(eng::Fields<Player>& f) {
    f.Field("endCollider", &Player::endCollider)
        .Field("spawnPoint", &Player::spawnPoint)
        .Field("timeToScroll", &Player::timeToScroll)
        .Field("reloadTime", &Player::reloadTime)
        .Field("maxTurnDegrees", &Player::maxTurnDegrees)
        .Field("throwForce", &Player::throwForce);
}

void Player::begin() {
    explosiveKeys = {WeaponKey::Bomb, WeaponKey::Dynamite,    WeaponKey::Grenade, WeaponKey::Barrel,
                     WeaponKey::C4,   WeaponKey::HolyGrenade, WeaponKey::MiniNuke};
    refreshWeaponList();
    SpawnObject();
}

void Player::refreshWeaponList() {
    std::vector<eng::Template*> ordinary;
    std::vector<eng::Template*> explosive;
    thrownEntries.clear();
    explosiveEntries.clear();
    GameLogic* logic = S::GameLogic();
    const std::vector<WeaponInfo>* catalogue = S::Weapons();
    if (logic && catalogue) {
        for (const OwnedWeapon& owned : logic->OwnedWeapons()) {
            for (const WeaponInfo& info : *catalogue) {
                if (info.key != owned.key) continue;
                // The save data is trusted to hold valid tiers; a bad one is skipped rather than read past.
                if (owned.tier < 0 || size_t(owned.tier) >= info.prefabsByTier.size()) continue;
                eng::Template* prefab = info.prefabsByTier[size_t(owned.tier)];
                const WeaponEntry entry{owned.key, owned.tier};
                ordinary.push_back(prefab);
                thrownEntries.push_back(entry);
                if (std::find(explosiveKeys.begin(), explosiveKeys.end(), owned.key) != explosiveKeys.end()) {
                    explosive.push_back(prefab);
                    explosiveEntries.push_back(entry);
                }
            }
        }
    }
    thrownObjects = std::move(ordinary);
    explosives = std::move(explosive);
}

void Player::SpawnObject() {
    // While nothing has announced its worth the progress is undefined and the ordinary list is
    // used. An empty explosive list (a save without explosives) falls back to the whole list.
    GameLogic* logic = S::GameLogic();
    const bool late = logic && logic->TotalProgress() > 0.0f && logic->Progress() >= kExplosivesFrom;
    const bool useExplosives = late && !explosives.empty();
    const std::vector<eng::Template*>& list = useExplosives ? explosives : thrownObjects;
    const std::vector<WeaponEntry>& entries = useExplosives ? explosiveEntries : thrownEntries;
    // The weapon just thrown is no longer the ready one, whether or not a new one appears: a
    // tap with nothing ready throws nothing.
    objectRigidbody = nullptr;
    objectCollider = nullptr;
    rigidbodyTransform = nullptr;
    readyEntry = {};
    if (list.empty()) return;

    const int index = eng::Random::Range(0, int(list.size()));
    eng::Template* prefab = list[size_t(index)];
    if (!prefab) return;
    eng::Object* weapon = scene().Instantiate(*prefab, &object());
    readyEntry = entries[size_t(index)];

    objectRigidbody = weapon->Get<eng::RigidBody>();
    objectCollider = weapon->Get<eng::Collider>();
    // The ready weapon touches nothing until it is thrown.
    if (objectCollider) objectCollider->SetEnabled(false);
    rigidbodyTransform = objectRigidbody ? &objectRigidbody->object() : weapon;
    if (spawnPoint) rigidbodyTransform->SetPosition(spawnPoint->Position());
}

eng::Sequence Player::throwWeapon(glm::vec2 position) {
    // Taps during a reload or while blocked are dropped, not queued.
    if (reloading || Blocked || !rigidbodyTransform) co_return;
    reloading = true;

    rigidbodyTransform->SetParent(S::ThrownParent(), true);
    if (objectCollider) objectCollider->SetEnabled(true);
    const glm::vec3 direction = Direction(position);

    Thrown* thrown = rigidbodyTransform->Get<Thrown>();
    if (thrown) thrown->GravityAfterTime();
    // The speed is the same however far away the aimed point is; only the direction follows the tap.
    const float length = glm::length(direction);
    const glm::vec3 unit = length < kMinDirectionLength ? glm::vec3(0.0f) : direction / length;
    if (objectRigidbody) objectRigidbody->SetVelocity(unit * throwForce);
    if (SoundManager::SoundEnabled && thrown) SoundManager::PlayThrow(thrown->throwHeaviness);
    eng::Trace::Event("throw", {{"weapon", eng::EnumName(readyEntry.key)}, {"tier", readyEntry.tier}});

    co_await eng::Seconds(reloadTime);
    SpawnObject();
    reloading = false;
}

glm::vec3 Player::Direction(glm::vec2 position) const {
    const eng::Camera* camera = eng::Camera::Main();
    const glm::vec3 from = rigidbodyTransform ? rigidbodyTransform->Position() : object().Position();
    if (!camera) return glm::vec3(0.0f);
    const eng::Ray ray = camera->ScreenPointToRay(position);
    const uint32_t mask =
        eng::Physics::AllLayers & ~(eng::Physics::LayerBit(AimIgnoredLayerA) | eng::Physics::LayerBit(AimIgnoredLayerB));
    eng::RaycastHit hit;
    const glm::vec3 aim =
        eng::Physics::Raycast(ray.origin, ray.direction, AimDistance, mask, hit) ? hit.point : ray.GetPoint(SkyAimDistance);
    return aim - from;
}

float Player::YawFor(float sliderValue) const {
    const float v = std::clamp(sliderValue, 0.0f, 1.0f);
    return -maxTurnDegrees + 2.0f * maxTurnDegrees * v + kYawOffset;
}

void Player::turn() {
    InGameUI* ui = S::InGameUI();
    if (!ui) return;
    const float yaw = YawFor(ui->CameraSliderValue());
    object().SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
    eng::Trace::Event("turn", {{"yaw", yaw}});
}

void Player::RepositionObject(const glm::vec3& position) {
    if (!rigidbodyTransform) return;
    rigidbodyTransform->SetPosition(object().TransformPoint(position));
}

// ----- leaving the house -----

namespace {
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
}  // namespace

glm::quat Player::FacingAlong(const glm::vec3& v, const glm::quat& current) {
    // No door marker leaves the door at the origin, a window may stand on it: no direction there.
    const float length = glm::length(v);
    if (!(length > 1e-6f)) return current;
    const glm::vec3 z = v / length;
    const glm::vec3 side = glm::cross(kUp, z);
    if (glm::length(side) < 1e-6f) return current;
    const glm::vec3 x = glm::normalize(side);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

eng::Sequence Player::RunToNextHouse() {
    eng::SequenceHandle run = Start(runToNextHouse());
    co_await eng::WaitFor(run);
}

eng::Sequence Player::runToNextHouse() {
    const EndSequence* record = S::EndSequence();
    const glm::vec3 window = record ? record->windowPosition : glm::vec3(0.0f);
    const glm::vec3 door = record ? record->doorPosition : glm::vec3(0.0f);
    if (endCollider) endCollider->SetActive(true);
    struct Leg {
        const char* name;
        float speed;
        glm::vec3 target;
        const glm::vec3* facing;
        float turnRate;
    };
    const Leg legs[] = {
        {"to_window", 1.0f, window + kForward, &window, 85.0f},
        {"through_window", 2.0f, window - 1.5f * kForward, &door, 20.0f},
        {"drop", 4.0f, window - 2.0f * kForward - kUp, &door, 20.0f},
        {"to_door", 0.2f, door + 2.0f * kForward, &door, 20.0f},
    };
    int index = 0;
    for (const Leg& leg : legs) {
        ++index;
        const glm::vec3 from = object().Position();
        eng::Trace::Event("house_exit", {{"leg", index},
                                         {"name", leg.name},
                                         {"from", {from.x, from.y, from.z}},
                                         {"to", {leg.target.x, leg.target.y, leg.target.z}}});
        co_await shiftPosition(leg.speed, from, leg.target, FacingAlong(*leg.facing, object().Rotation()), leg.turnRate);
    }
    eng::Trace::Event("house_exit", {{"leg", 0}, {"name", "at_door"}});
}

eng::Sequence Player::shiftPosition(float movementSpeed, glm::vec3 startPosition, glm::vec3 endPosition,
                                    glm::quat endRotation, float rotationSpeed) {
    float step = 0.0f;
    for (;;) {
        step += movementSpeed * eng::Time::deltaTime;
        object().RotateTowards(endRotation, rotationSpeed * eng::Time::deltaTime);
        object().SetPosition(glm::mix(startPosition, endPosition, std::clamp(step, 0.0f, 1.0f)));
        co_await eng::NextFrame();
        if (step >= 1.0f) co_return;
    }
}
