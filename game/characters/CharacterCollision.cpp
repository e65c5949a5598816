/*
 * Forwards what strikes a single body part to the Character above it. Contacts become an impulse
 * vector plus the other object's position; explosions arrive through a callback set up during
 * component registration. Both paths pass the part's own rigid body along, which tells the person
 * where the hit landed.
 */
#include "game/characters/CharacterCollision.h"

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "game/characters/Character.h"
#include "game/destruction/ActionsAfterImpact.h"

void CharacterCollision::OnCreate() {
    character = GetInParent<Character>();
    thisRigidbody = Get<eng::RigidBody>();
}

void CharacterCollision::OnContact(const eng::Contact& contact) {
    if (!character || !contact.other) return;
    // Knocked out, or static geometry (a wall, the floor): nothing happens.
    if (character->HitPoints() <= 0.0f || !contact.otherBody) return;
    // The damage is the size of the total impulse; its direction is the contact normal.
    const glm::vec3 direction = glm::length(contact.normal) > 0.5f ? contact.normal : glm::vec3(0, 1, 0);
    // With a unit normal the vector's length is the impulse: 12 along (0, 0, 1) gives (0, 0, 12).
    // The upward fallback keeps that size when the normal is zero.
    character->CheckDamage(direction * contact.impulse, thisRigidbody, contact.other->object().Position());
}

void CharacterCollision::sendExplosion(float force, float radius, const glm::vec3& point, float damage) {
    if (character) character->ReceiveExplosion(thisRigidbody, force, radius, point, damage);
}

void CharacterCollision::InstallExplosionPass() {
    ActionsAfterImpact::SetSendExplosionToPerson(
        [](eng::Object& bodyPart, float force, float radius, const glm::vec3& point, float damage) {
            // Objects without this component are skipped.
            if (CharacterCollision* part = bodyPart.Get<CharacterCollision>())
                part->SendExplosion(force, radius, point, damage);
        });
}
