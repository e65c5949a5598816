#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace eng {
class RigidBody;
}
class Character;

// On every body part of a person's physical skeleton: turns the part's physics contacts and
// the explosions that reach it into the person's damage. Only moving or movable things hurt
// (the floor and the walls have no rigid body), and a knocked-out person takes no more hits.
class CharacterCollision : public eng::Component {
    SH_COMPONENT(CharacterCollision)
public:
    Character* character = nullptr;
    eng::RigidBody* thisRigidbody = nullptr;

    static void Reflect(eng::Fields<CharacterCollision>& f) {}

    // One explosion dose on this part (the explosion routine's people pass).
    void SendExplosion(float force, float radius, const glm::vec3& point, float damage) {
        sendExplosion(force, radius, point, damage);
    }

    void OnCreate() override;
    void OnContact(const eng::Contact& contact) override;

    // Hands the explosion routine's people pass to the body parts it finds.
    static void InstallExplosionPass();

private:
    void sendExplosion(float force, float radius, const glm::vec3& point, float damage);
};
