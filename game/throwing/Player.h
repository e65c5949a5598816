#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/sequence/Sequence.h"
#include "game/core/Enums.h"

namespace eng {
class Collider;
class RigidBody;
}  // namespace eng

// The thrower, one per scene. Keeps the weapon list (one template per owned weapon skin at its
// tier), keeps one weapon ready at the spawn point and turns a tap into a throw at a fixed speed
// towards the point under the finger; the next weapon hangs ready after the reload time. From
// 80 % destruction on only explosive weapons are drawn. It also turns the view with the HUD's
// camera slider.
class Player : public eng::Component {
    SH_COMPONENT(Player)
public:
    // The layers the aim ray passes through (the weapons themselves, and what the room authors
    // put on the aim-ignored layers).
    static constexpr int AimIgnoredLayerA = 11;
    static constexpr int AimIgnoredLayerB = 12;
    static constexpr float AimDistance = 10000.0f;
    // Where a tap on empty sky aims: this far along the camera ray.
    static constexpr float SkyAimDistance = 3.0f;

    // Throws are refused while set (the level end sets it).
    bool Blocked = false;

    // ----- authored -----
    eng::Object* endCollider = nullptr;  // the house-exit trigger, hidden during play
    eng::Object* spawnPoint = nullptr;   // where the ready weapon hangs
    float timeToScroll = 0.2f;
    float reloadTime = 0.4f;             // seconds between a throw and the next ready weapon
    float maxTurnDegrees = 0.0f;         // half the yaw range of Turn
    float throwForce = 0.0f;             // speed of a thrown weapon, units per second

    // ----- the weapon list, rebuilt by RefreshWeaponList -----
    std::vector<eng::Template*> thrownObjects;
    std::vector<eng::Template*> explosives;

    // ----- the ready weapon -----
    eng::RigidBody* objectRigidbody = nullptr;
    eng::Collider* objectCollider = nullptr;
    eng::Object* rigidbodyTransform = nullptr;
    bool reloading = false;  // from a release until the next weapon hangs ready

    std::vector<WeaponKey> explosiveKeys;

    static void Reflect(eng::Fields<Player>& f);

    void Begin() { begin(); }
    // The new list applies from the next spawn; the weapon hanging ready stays.
    void RefreshWeaponList() { refreshWeaponList(); }
    // A tap at a screen point (pixels, origin bottom-left): throws the ready weapon, unless
    // reloading or blocked, in which case the tap is dropped.
    void ThrowWeapon(glm::vec2 position) { Start(throwWeapon(position)); }
    void ThrowWeapon(float x, float y) { ThrowWeapon(glm::vec2(x, y)); }
    // Follows the HUD's camera slider.
    void Turn() { turn(); }
    // Moves the ready weapon, relative to the player's node.
    void RepositionObject(const glm::vec3& position);
    float TimeToScroll() const { return timeToScroll; }

    // Makes the next ready weapon.
    void SpawnObject();
    // From a screen point to the throw direction from the ready weapon (not normalised).
    glm::vec3 Direction(glm::vec2 position) const;

    // The yaw that Turn gives for a slider value, in degrees.
    float YawFor(float sliderValue) const;

    // ----- leaving the house after a boss level -----
    // The run out through the window and up to the next house's door (four legs, about 6.75 s),
    // with the house-exit volume shown. loadNewLevel waits for it.
    eng::Sequence RunToNextHouse();
    // The rotation whose forward axis points along v (taken from the world origin) with world up as
    // up; `current` when v gives no direction (zero, or straight up or down).
    static glm::quat FacingAlong(const glm::vec3& v, const glm::quat& current);

private:
    eng::Sequence runToNextHouse();
    // One straight leg: position from start to end by a step growing movementSpeed per second,
    // rotation turning towards endRotation by at most rotationSpeed degrees per second.
    eng::Sequence shiftPosition(float movementSpeed, glm::vec3 startPosition, glm::vec3 endPosition,
                                glm::quat endRotation, float rotationSpeed);
    // What a list entry was made from, for the trace.
    struct WeaponEntry {
        WeaponKey key = WeaponKey::Nokia;
        int tier = 0;
    };

    void begin();
    void refreshWeaponList();
    void turn();
    eng::Sequence throwWeapon(glm::vec2 position);

    std::vector<WeaponEntry> thrownEntries;    // parallel to thrownObjects
    std::vector<WeaponEntry> explosiveEntries; // parallel to explosives
    WeaponEntry readyEntry;                    // the weapon hanging ready
};
