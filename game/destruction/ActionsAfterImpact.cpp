#include "game/destruction/ActionsAfterImpact.h"

#include "game/destruction/SmashEffects.h"

#include <glm/geometric.hpp>
#include <utility>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "game/core/S.h"
#include "game/destruction/Breakable.h"

namespace {
// The layers the three passes look at, fixed by number across the game.
constexpr int kBreakableLayer = 9;
constexpr int kShardLayer = 10;
constexpr int kBodyPartLayer = 13;
// Explosions lift what they push: their apparent centre sits this far below the real one.
constexpr float kUpwardsModifier = 5.0f;
}  // namespace

ActionsAfterImpact& ActionsAfterImpact::instance() {
    // Made on first use; it has no state, it only gives the routine one home.
    static ActionsAfterImpact actionsAfterImpact;
    return actionsAfterImpact;
}

ActionsAfterImpact::SendExplosionToPerson& ActionsAfterImpact::sendExplosionToPerson() {
    static SendExplosionToPerson hook;
    return hook;
}

void ActionsAfterImpact::SetSendExplosionToPerson(SendExplosionToPerson hook) { sendExplosionToPerson() = std::move(hook); }

void ActionsAfterImpact::PlayParticles(eng::ParticleSystem* explosionEffect) { instance().playParticles(explosionEffect); }

void ActionsAfterImpact::Explode(eng::Object& transform, float explosionForce, float explosionRadius, float damage,
                                 float percentageAffected) {
    instance().explode(transform, explosionForce, explosionRadius, damage, percentageAffected);
}

void ActionsAfterImpact::playParticles(eng::ParticleSystem* explosionEffect) {
    if (!explosionEffect) return;
    // Moved out first: the weapon that carried the effect may be hidden right after the blast.
    explosionEffect->object().SetParent(S::ParticleParent(), true);
    explosionEffect->Play();
}

void ActionsAfterImpact::explode(eng::Object& transform, float explosionForce, float explosionRadius, float damage,
                                 float percentageAffected) {
    const glm::vec3 centre = transform.Position();
    eng::Trace::Event("explosion", {{"x", centre.x},
                                    {"y", centre.y},
                                    {"z", centre.z},
                                    {"radius", explosionRadius},
                                    {"damage", damage}});
    SmashEffects::Explosion(centre, explosionRadius);
    ExplodeObjects(transform, explosionForce, explosionRadius);
    ExplodeObjects(transform, explosionForce, explosionRadius, damage, percentageAffected,
                   eng::Physics::LayerBit(kBreakableLayer),
                   [](eng::Collider& target, float force, float radius, const glm::vec3& point, float dose) {
                       // A breakable broken here may explode in turn (a super bomb); that blast
                       // runs to its end inside this call before the pass goes on.
                       if (Breakable* breakable = target.Get<Breakable>())
                           breakable->TakeExplosion(force, radius, point, dose);
                   });
    ExplodeObjects(transform, explosionForce, explosionRadius, damage, percentageAffected,
                   eng::Physics::LayerBit(kBodyPartLayer),
                   [](eng::Collider& target, float force, float radius, const glm::vec3& point, float dose) {
                       // Each body part in range takes its own dose, so a person can be hit several times.
                       if (const SendExplosionToPerson& hook = sendExplosionToPerson())
                           hook(target.object(), force, radius, point, dose);
                   });
}

void ActionsAfterImpact::ExplodeObjects(eng::Object& transform, float explosionForce, float explosionRadius) {
    const glm::vec3 centre = transform.Position();
    const std::vector<eng::Collider*> found =
        eng::Physics::OverlapSphere(centre, explosionRadius, eng::Physics::LayerBit(kShardLayer));
    for (eng::Collider* collider : found) {
        if (!collider) continue;
        if (eng::RigidBody* body = collider->Get<eng::RigidBody>())
            body->AddExplosionForce(explosionForce, centre, explosionRadius, kUpwardsModifier, eng::ForceMode::Force);
    }
}

void ActionsAfterImpact::ExplodeObjects(eng::Object& transform, float explosionForce, float explosionRadius,
                                        float damage, float percentageAffected, uint32_t layerMask,
                                        const Deliver& deliver) {
    const glm::vec3 centre = transform.Position();
    // The list is gathered once: objects broken by a nested blast stay in it and only lose hit points.
    const std::vector<eng::Collider*> found = eng::Physics::OverlapSphere(centre, explosionRadius, layerMask);
    for (eng::Collider* collider : found) {
        if (!collider) continue;
        const float dose = CalculateDamage(collider->object(), transform, explosionRadius, damage, percentageAffected);
        deliver(*collider, explosionForce, explosionRadius, centre, dose);
    }
}

float ActionsAfterImpact::CalculateDamage(const eng::Object& targetTransform, const eng::Object& transform,
                                          float explosionRadius, float damage, float percentageAffected) const {
    const float dist = glm::distance(targetTransform.Position(), transform.Position());
    // The share P % of the damage falls off linearly to nothing at the radius; the rest is dealt in full.
    // A node beyond the radius (its shape reaching in) makes the first term negative: kept, it can heal.
    return damage * percentageAffected * 0.01f * (explosionRadius - dist) / explosionRadius +
           (100.0f - percentageAffected) * damage * 0.01f;
}
