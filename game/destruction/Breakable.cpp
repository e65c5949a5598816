#include "game/destruction/Breakable.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "game/core/GameLogic.h"
#include "game/core/Materials.h"
#include "game/core/S.h"
#include "game/core/StaticMethods.h"
#include "game/destruction/BreakableParent.h"
#include "game/destruction/OutlineEffect.h"
#include "game/destruction/SmashEffects.h"
#include "game/ui/HapticManager.h"
#include "game/ui/SoundManager.h"

namespace {
// A hit of at least a tenth of the full hit points is hard enough to flash.
constexpr float kFlashShare = 0.1f;
// Below half its hit points an object shows its cracked look.
constexpr float kCrackShare = 0.5f;
// Each cracked piece is turned by a whole number of degrees in [-3, 2] about each axis.
constexpr int kCrackTiltMin = -3;
constexpr int kCrackTiltEnd = 3;
// Explosions lift what they push: their apparent centre sits this far below the real one.
constexpr float kUpwardsModifier = 5.0f;
// Shards of an object broken by an explosion are thrown with this strength (the object's own
// push would be lost on a hidden body).
constexpr float kShardThrowForce = 100.0f;
// Loose hull shards rock on their corners and spin on their tips for ever unless something resists
// it; at rest they fall asleep and cost nothing, which keeps a smashed room cheap. Used where the
// template gives a shard's collider none of its own. (Loose shards also pass through each other, by
// the layer rules in data/layers.json: a heap of touching shards would keep itself awake.)
constexpr float kShardRollingFriction = 0.1f;
constexpr float kShardSpinningFriction = 0.1f;

}  // namespace

void Breakable::LoosenShard(eng::RigidBody& shard) {
    // A shard thrown hard moves more than its own thickness in a step: it is swept then, so it
    // cannot pass through a floor or a wall between two steps.
    if (!shard.Continuous()) shard.SetContinuous(true);
    eng::Collider* collider = shard.Get<eng::Collider>();
    if (!collider) return;
    if (collider->rollingFriction <= 0.0f) collider->SetRollingFriction(kShardRollingFriction);
    if (collider->spinningFriction <= 0.0f) collider->SetSpinningFriction(kShardSpinningFriction);
}

void Breakable::Reflect(eng::Fields<Breakable>& f) {
    f.Field("particles", &Breakable::particles)
        .Field("important", &Breakable::important)
        .Field("independent", &Breakable::independent)
        .Field("hitpoints", &Breakable::hitpoints)
        .Field("shardVisuals", &Breakable::shardVisuals)
        .Field("shards", &Breakable::shards)
        .Field("renderers", &Breakable::renderers);
}

BreakableType Breakable::Kind() const {
    return breakableParent ? breakableParent->breakableType : BreakableType::SmallObject;
}

// ----- set-up -----

void Breakable::OnStart() {
    maxThreshold = hitpoints;
    meshRenderer = Get<eng::MeshRenderer>();
    thisCollider = Get<eng::Collider>();
    thisRigidbody = Get<eng::RigidBody>();

    breakableParent = GetInParent<BreakableParent>();
    if (breakableParent) {
        if (important) breakableParent->IncreaseHitPoints();
        else if (!independent) breakableParent->AddBreakable(this);
    }
    setMaterials();

    // Outside and room pieces are scenery: they neither count towards the win nor get outlined.
    const BreakableType kind = Kind();
    if (kind != BreakableType::Outside && kind != BreakableType::Room) {
        GameLogic* logic = S::GameLogic();
        const OutlineEffect* pattern = logic ? logic->object().Get<OutlineEffect>() : nullptr;
        addOutline(object(), pattern);
        for (eng::Object* visual : shardVisuals)
            if (visual) addOutline(*visual, pattern);
        if (logic) {
            logic->AddRecolourable(this);
            logic->AddMaxProgress(maxThreshold);
        }
    }
    // What breaking needs is made now or over the next frames, not in the frame it breaks: the
    // shards' hulls (meshes loaded, hulls built a few per step) and the colour of its chips.
    for (eng::RigidBody* shard : shards)
        if (shard) eng::Physics::PrepareAhead(shard->object());
    SmashEffects::Prepare(*this);
    // The group switches its ordinary members on half a second after its own first frame.
    switchedOn = false;
}

void Breakable::addOutline(eng::Object& target, const OutlineEffect* pattern) {
    OutlineEffect* outline = target.Add<OutlineEffect>();
    if (pattern) {
        outline->color = pattern->color;
        outline->width = pattern->width;
    }
    outline->SetEnabled(false);
    outlines.push_back(outline);
}

void Breakable::setMaterials() {
    if (!breakableParent) breakableParent = GetInParent<BreakableParent>();
    ::Materials* shared = S::Materials();
    eng::Material* original = nullptr;
    eng::Material* glowSource = nullptr;
    if (shared) {
        switch (Kind()) {
            case BreakableType::SmallObject:
                if (breakableParent && breakableParent->hasLargeTexture) {
                    original = shared->texturedObjectMaterial;
                    glowSource = shared->texturedObjectGlowMaterial;
                } else {
                    original = shared->objectMaterial;
                    glowSource = shared->objectGlowMaterial;
                }
                break;
            case BreakableType::Furniture:
                original = shared->furnitureMaterial;
                glowSource = shared->furnitureGlowMaterial;
                break;
            case BreakableType::Outside:
                original = shared->outsideMaterial;
                glowSource = shared->outsideGlowMaterial;
                break;
            case BreakableType::Room:
                // Room pieces flash in a copy of their own material.
                original = shared->normalRoomMaterial;
                glowSource = shared->normalRoomMaterial;
                break;
        }
    }
    // Without the shared materials (a scene without its registry) the object keeps its own look.
    if (!original && meshRenderer) original = meshRenderer->material;
    if (!glowSource) glowSource = original;
    originalMaterial = original;
    glowMaterial = glowSource ? std::shared_ptr<eng::Material>(glowSource->Clone()) : nullptr;
}

// ----- damage -----

void Breakable::OnContact(const eng::Contact& contact) {
    // (The event's fields are only made when someone reads the trace: contacts come by the hundred.)
    if (eng::Trace::Enabled()) eng::Trace::Event("hit", {{"object", object().name}, {"impulse", contact.impulse}});
    // Only the look: a weapon's hit shakes the view and throws chips of this object's colour.
    const eng::Object* other = contact.otherBody ? &contact.otherBody->object() : contact.otherObject;
    if (other && other->Parent() && other->Parent() == S::ThrownParent())
        SmashEffects::Hit(*this, contact.point, contact.normal, contact.impulse);
    CheckDamage(contact.impulse);
}

void Breakable::CheckDamage(float damage) {
    CheckHealth(damage);
    if (hitpoints < 0.0f && !crumbled) {
        crumbled = true;
        Detach();
        DeactivateSelf();
    }
}

void Breakable::CheckHealth(float damage) {
    hitpoints -= damage;
    if (std::isnan(hitpoints)) hitpoints = 0.0f;
    // Every hard hit starts a flash of its own, even while an earlier one still runs.
    if (damage >= maxThreshold * kFlashShare)
        if (StaticMethods* flash = S::StaticMethods())
            flash->SetGlow(glowMaterial, originalMaterial, meshRenderer, renderers);
    if (!cracked && hitpoints < maxThreshold * kCrackShare) {
        cracked = true;
        Crack();
    }
}

void Breakable::Crack() {
    if (meshRenderer) meshRenderer->SetEnabled(false);
    for (eng::Object* visual : shardVisuals) {
        if (!visual) continue;
        visual->SetActive(true);
        // Drawn one axis after the other, so a seeded run tilts the pieces the same way.
        const int a = eng::Random::Range(kCrackTiltMin, kCrackTiltEnd);
        const int b = eng::Random::Range(kCrackTiltMin, kCrackTiltEnd);
        const int c = eng::Random::Range(kCrackTiltMin, kCrackTiltEnd);
        visual->SetLocalRotation(glm::quat(glm::radians(glm::vec3(float(a), float(b), float(c)))));
    }
}

void Breakable::Detach() {
    crumbled = true;
    if (thisCollider) thisCollider->SetEnabled(false);
    if (meshRenderer) meshRenderer->SetEnabled(false);

    eng::Object* shardHolder = S::ShardParent();
    for (size_t i = 0; i < shards.size(); ++i) {
        if (i < shardVisuals.size() && shardVisuals[i]) shardVisuals[i]->SetActive(false);
        if (!shards[i]) continue;
        LoosenShard(*shards[i]);
        eng::Object& shard = shards[i]->object();
        shard.SetActive(true);
        // The shards outlive the hidden object under the registry's shard holder.
        shard.SetParent(shardHolder, true);
    }

    eng::Object* particleHolder = S::ParticleParent();
    for (eng::ParticleSystem* effect : particles) {
        if (!effect) continue;
        effect->Play();
        effect->object().SetParent(particleHolder, true);
    }

    const BreakableType kind = Kind();
    if (eng::Trace::Enabled())
        eng::Trace::Event("break", {{"object", object().name}, {"worth", maxThreshold}, {"kind", eng::EnumName(kind)}});
    int coins = 0;
    if (kind != BreakableType::Outside)
        if (GameLogic* logic = S::GameLogic()) {
            logic->AddProgress(maxThreshold);
            const int before = logic->CoinsThisLevel;
            logic->AddGoldThisLevel(maxThreshold);
            coins = logic->CoinsThisLevel - before;
        }
    // Only counting objects pop their coins; scenery pays none.
    SmashEffects::Broken(*this, kind == BreakableType::Room ? 0 : coins);
    if (important && breakableParent) breakableParent->ReceiveDamage();
}

void Breakable::DeactivateSelf() {
    const BreakableType kind = Kind();
    if (kind != BreakableType::Outside) {
        if (HapticManager::HapticEnabled) HapticManager::PlayBreaking(maxThreshold, kind);
        if (SoundManager::SoundEnabled) SoundManager::PlayBreaking(maxThreshold, kind);
    }
    // Broken objects are put away, not destroyed: the scene reload clears them.
    object().SetParent(S::BreakableParent(), true);
    object().SetActive(false);
}

void Breakable::KillSelf() {
    if (crumbled) return;
    Detach();
    DeactivateSelf();
}

// ----- explosions -----

void Breakable::TakeExplosion(float force, float radius, const glm::vec3& explosionPoint, float damage) {
    takeExplosion(force, radius, explosionPoint, damage);
}

void Breakable::takeExplosion(float force, float radius, const glm::vec3& explosionPoint, float damage) {
    CheckExplosionDamage(damage, radius, explosionPoint);
    // On an object that has just broken this push is lost: the body is hidden.
    if (thisRigidbody)
        thisRigidbody->AddExplosionForce(force, explosionPoint, radius, kUpwardsModifier, eng::ForceMode::Force);
}

void Breakable::CheckExplosionDamage(float damage, float radius, const glm::vec3& explosionPoint) {
    CheckHealth(damage);
    if (hitpoints < 0.0f && !crumbled) {
        crumbled = true;
        Detach();
        ThrowShards(radius, explosionPoint);
        DeactivateSelf();
    }
}

void Breakable::ThrowShards(float radius, const glm::vec3& explosionPoint) {
    for (eng::RigidBody* shard : shards)
        if (shard)
            shard->AddExplosionForce(kShardThrowForce, explosionPoint, radius, kUpwardsModifier, eng::ForceMode::Force);
}

// ----- outlines -----

void Breakable::activateOutline() {
    for (OutlineEffect* outline : outlines)
        if (outline) outline->SetEnabled(true);
}
