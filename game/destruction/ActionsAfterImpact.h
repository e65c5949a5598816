#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>

namespace eng {
class Collider;
class Object;
class ParticleSystem;
}  // namespace eng

// The explosion routine shared by explosive weapons and super bombs: it pushes the loose shards,
// damages the breakables and knocks the people over within a radius, with a damage that falls off
// with distance. Plain class with one class-wide instance; its operations keep no state, so an
// explosion started inside another one (a super bomb broken by the first blast) is safe.
class ActionsAfterImpact {
public:
    // Hands an explosion dose to the person whose body part `bodyPart` is, if that object is one.
    // People install it when their body-part component exists; while it is empty the people pass
    // still looks for body parts but finds no one to hit.
    using SendExplosionToPerson =
        std::function<void(eng::Object& bodyPart, float force, float radius, const glm::vec3& explosionPoint, float damage)>;

    // Moves the effect under the registry's particle holder (keeping its world pose) and plays it,
    // so it outlives the weapon that carried it.
    static void PlayParticles(eng::ParticleSystem* explosionEffect);
    // The explosion at the world position of `transform`: push, breakables, people, in that order.
    static void Explode(eng::Object& transform, float explosionForce, float explosionRadius, float damage,
                        float percentageAffected);

    static void SetSendExplosionToPerson(SendExplosionToPerson hook);

private:
    using Deliver = std::function<void(eng::Collider& target, float force, float radius, const glm::vec3& explosionPoint,
                                       float damage)>;

    static ActionsAfterImpact& instance();

    void playParticles(eng::ParticleSystem* explosionEffect);
    void explode(eng::Object& transform, float explosionForce, float explosionRadius, float damage,
                 float percentageAffected);
    // The push of the loose shards.
    void ExplodeObjects(eng::Object& transform, float explosionForce, float explosionRadius);
    // One damage pass over the colliders of one layer; `deliver` hands the dose to the component kind
    // of that layer, if the collider's object carries one.
    void ExplodeObjects(eng::Object& transform, float explosionForce, float explosionRadius, float damage,
                        float percentageAffected, uint32_t layerMask, const Deliver& deliver);
    float CalculateDamage(const eng::Object& targetTransform, const eng::Object& transform, float explosionRadius,
                          float damage, float percentageAffected) const;

    static SendExplosionToPerson& sendExplosionToPerson();
};
