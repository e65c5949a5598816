#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace eng {
class AudioClip;
class AudioSource;
class Light;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class RigidBody;
class Text;
class Texture;
}  // namespace eng
class Breakable;

// What a smash looks like, on top of what the objects themselves do: a short shake of the view on
// every weapon hit (scaled by the impulse; the picture only, never the player's node or the aim),
// chips in the broken thing's own colour, a "+N" coin pop rising from each counting object that
// breaks, explosions (fireball, smoke, a ring over the floor, sparks and a flash of light, scaled
// by the blast radius, a bigger look for the huge blasts), confetti and a jingle at the win. It
// also keeps a smashed room cheap and tidy: small loose shards leave physics and shrink away after
// a while, thin pieces left standing on an end are tipped over, pieces stuck high up are removed.
//
// One in the game scene; the class-wide operations do nothing without it. Effects never change
// hit points, progress, timings or what the sound and vibration switches do.
class SmashEffects : public eng::Component {
    SH_COMPONENT(SmashEffects)
public:
    // ----- authored: the shared emitters (world-space particles, one system each) -----
    eng::ParticleSystem* chips = nullptr;      // hit and break debris, coloured per emission
    eng::ParticleSystem* hitFlash = nullptr;   // a bright star at the hit point
    eng::ParticleSystem* fireball = nullptr;
    eng::ParticleSystem* blastCore = nullptr;  // the white-hot first frames
    eng::ParticleSystem* smoke = nullptr;
    eng::ParticleSystem* ring = nullptr;       // flat shockwave over the floor
    eng::ParticleSystem* sparks = nullptr;
    std::vector<eng::ParticleSystem*> confetti;  // one colour each
    std::vector<eng::Object*> coinPops;          // pooled HUD labels; each has a Text in itself or a child
    eng::AudioSource* jingleSource = nullptr;
    eng::AudioClip* jingle = nullptr;

    // ----- authored: tuning -----
    float shakePerImpulse = 0.012f;   // trauma added per unit of contact impulse
    float maxShakeOffset = 0.06f;     // metres at full trauma
    float maxShakeTilt = 1.6f;        // degrees at full trauma
    float shakeDecay = 2.2f;          // trauma lost per second
    float smallShardSize = 0.16f;     // longest side (m) below which a loose shard fades
    float shardFadeAfter = 5.0f;      // seconds after the break
    float shardShrinkTime = 0.5f;
    float ceilingHeight = 2.55f;      // a shard resting above this is stuck, not lying
    float floorHeight = 0.0f;         // the room's floor (the ring runs over it)

    static void Reflect(eng::Fields<SmashEffects>& f);

    // ----- class-wide entry points (no-ops without an instance) -----
    // A weapon hit `target` at `point` with `impulse`.
    static void Hit(Breakable& target, const glm::vec3& point, const glm::vec3& normal, float impulse);
    // `target` has just broken and paid `coins` (0: nothing counted).
    static void Broken(Breakable& target, int coins);
    static void Explosion(const glm::vec3& centre, float radius);
    // Works out ahead the colour `target`'s chips will have, so that its break does not.
    static void Prepare(Breakable& target);
    // The flat colour a renderer shows (its palette texels under its mesh, times its tint).
    static glm::vec4 ColourOf(const eng::MeshRenderer* renderer);

    // ----- state, visible for tests -----
    float Trauma() const { return trauma; }
    int TrackedShards() const { return int(shards.size()); }
    bool Celebrated() const { return celebrated; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct LooseShard {
        eng::RigidBody* body = nullptr;
        float age = 0.0f;
        float still = 0.0f;    // seconds at rest
        float shrink = -1.0f;  // running shrink time, < 0 while not shrinking
        bool small = false;
        bool thin = false;
        bool tipped = false;
        glm::vec3 scale{1.0f};
    };
    struct CoinPop {
        eng::Object* node = nullptr;
        eng::Text* text = nullptr;
        float age = -1.0f;  // < 0: free
        glm::vec2 from{0.0f}, to{0.0f};
    };

    // Face colours of a mesh under a texture, by the mesh's revision (the colour of a broken
    // object is taken at every break and hit; each kind of object is worked out once).
    struct FaceKey {
        uint64_t meshRevision;
        const eng::Texture* texture;
        bool operator==(const FaceKey&) const = default;
    };
    struct FaceKeyHash {
        size_t operator()(const FaceKey& k) const {
            return size_t(k.meshRevision * 0x9E3779B97F4A7C15ull) ^ std::hash<const void*>()(k.texture);
        }
    };
    using FaceMeans = std::unordered_map<FaceKey, std::optional<glm::vec4>, FaceKeyHash>;
    static std::optional<glm::vec4> faceMean(const eng::Mesh& mesh, eng::Texture* texture);
    static glm::vec4 colourOf(const eng::MeshRenderer* renderer, FaceMeans* known);

    void hit(Breakable& target, const glm::vec3& point, const glm::vec3& normal, float impulse);
    void broken(Breakable& target, int coins);
    void explosion(const glm::vec3& centre, float radius);
    // Emits as emit() does, `delay` seconds from now (at once for 0).
    void later(eng::ParticleSystem* system, const glm::vec3& at, int count, float speedScale, float sizeScale,
               float delay);
    void updatePending(float dt);
    void celebrate();
    void addTrauma(float amount);
    void updateShake(float dt);
    void updateShards(float dt);
    void updatePops(float dt);
    void updateLight(float dt);
    void startPop(const glm::vec3& world, int coins);
    void findPops();
    void track(eng::RigidBody& shard);
    // Emits `count` particles of `system` at `at`, with speed and size scaled.
    static void emit(eng::ParticleSystem* system, const glm::vec3& at, int count, float speedScale, float sizeScale);

    float trauma = 0.0f;
    float time = 0.0f;
    struct Pending {
        eng::ParticleSystem* system;
        glm::vec3 at;
        int count;
        float speedScale, sizeScale, delay;
    };
    std::vector<Pending> pending;
    float lightFlash = 0.0f;  // 0-1, fades out
    bool lightFlashBig = false;
    eng::Color baseColour{1.0f, 1.0f, 1.0f, 1.0f};
    float baseIntensity = 0.0f;
    float baseAmbient = 0.0f;
    eng::Light* light = nullptr;
    bool celebrated = false;
    bool popsReady = false;
    float barFill = -1.0f;    // the progress bar's run to its end after the win (< 0: not yet)
    std::vector<LooseShard> shards;
    std::vector<CoinPop> pops;
    FaceMeans faceMeans;
    static inline SmashEffects* instance = nullptr;
};
