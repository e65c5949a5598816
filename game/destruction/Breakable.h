#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "game/core/Enums.h"

namespace eng {
class Collider;
class Material;
class MeshRenderer;
class ParticleSystem;
class RigidBody;
}  // namespace eng
class BreakableParent;
class OutlineEffect;

// Anything in a room that can be smashed. Hit points are worn down by the impulse of every
// physics contact and by explosions; a hard hit flashes the object, below half its hit points
// it shows its cracked look, below zero it breaks into its loose shards, reports its worth and
// is hidden. Its group (the nearest BreakableParent) says what kind of thing it is.
//
// Subclasses (the chest key, the super bomb) override the set-up, the outline and the
// deactivation and call these versions where they keep their behaviour.
class Breakable : public eng::Component {
    SH_COMPONENT(Breakable)
public:
    // ----- authored -----
    std::vector<eng::ParticleSystem*> particles;   // played when the object breaks
    bool important = false;                        // load-bearing member of its group
    bool independent = false;                      // neither load-bearing nor collapsing with its group
    float hitpoints = 0.0f;                        // current hit points; the authored value is the worth
    std::vector<eng::Object*> shardVisuals;        // the cracked look; entry i shows where shard i will be
    std::vector<eng::RigidBody*> shards;           // loose pieces, hidden until the break
    std::vector<eng::MeshRenderer*> renderers;     // further renderers that flash with the object

    // ----- state -----
    bool cracked = false;
    bool crumbled = false;
    eng::MeshRenderer* meshRenderer = nullptr;
    eng::Collider* thisCollider = nullptr;
    eng::RigidBody* thisRigidbody = nullptr;
    float maxThreshold = 0.0f;  // full hit points and worth
    BreakableParent* breakableParent = nullptr;
    eng::Material* originalMaterial = nullptr;
    // This object's own flash material; a running flash shares it, so it outlives neither.
    std::shared_ptr<eng::Material> glowMaterial;
    std::vector<OutlineEffect*> outlines;

    static void Reflect(eng::Fields<Breakable>& f);
    // What a shard gets as it comes loose: surfaces that let it come to rest, and sweeping while
    // it moves fast (so it cannot pass through a floor or a wall between two steps).
    static void LoosenShard(eng::RigidBody& shard);

    // ----- properties for authoring the templates -----
    bool Important() const { return important; }
    void SetImportant(bool v) { important = v; }
    float Hitpoints() const { return hitpoints; }
    void SetHitpoints(float v) { hitpoints = v; }
    std::vector<eng::Object*>& ShardVisuals() { return shardVisuals; }
    std::vector<eng::RigidBody*>& Shards() { return shards; }
    std::vector<eng::MeshRenderer*>& Renderers() { return renderers; }

    // ----- operations for other parts of the game -----
    void TakeExplosion(float force, float radius, const glm::vec3& explosionPoint, float damage);
    void ActivateOutline() { activateOutline(); }
    void SetMaterials() { setMaterials(); }
    // Breaks the object at once (the house exit, a collapsing group); a broken one is left alone.
    void KillSelf();

    // The kind of the object's group (a small object when it has none).
    BreakableType Kind() const;
    // The group has switched its ordinary members on (they start switched off).
    bool SwitchedOn() const { return switchedOn; }
    void SwitchOn() { switchedOn = true; }

    // First-frame set-up: joins the group, picks the materials, adds the outlines and announces the worth.
    void OnStart() override;
    // Every physics contact wears the hit points down by its impulse.
    void OnContact(const eng::Contact& contact) override;

protected:
    // Switches the late-level outline on (the chest key never shows one).
    virtual void activateOutline();
    // The end of a break: feedback, then the object is put away with the other broken things and hidden.
    virtual void DeactivateSelf();

private:
    void setMaterials();
    void CheckDamage(float damage);
    void CheckHealth(float damage);
    void Crack();
    // The physical break: shards and effects are let loose and the worth is reported.
    void Detach();
    void takeExplosion(float force, float radius, const glm::vec3& explosionPoint, float damage);
    void CheckExplosionDamage(float damage, float radius, const glm::vec3& explosionPoint);
    void ThrowShards(float radius, const glm::vec3& explosionPoint);
    void addOutline(eng::Object& target, const OutlineEffect* pattern);

    // Nothing in the game reads this; it keeps the group's switch-on step observable. The
    // component itself stays enabled, as the engine only delivers contacts to enabled components
    // and a breakable must take hits from its first frame on.
    bool switchedOn = true;
};
