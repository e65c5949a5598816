#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace eng {

class Texture;

// A number of particles emitted at once, `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    static void Reflect(Fields<ParticleBurst>& f) { f.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count); }
};

// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};  // multiplies the system's colour over life
};

// Dust, sparks, confetti: particles emitted from the object (in a cone around its +Z, or a
// sphere), simulated on the CPU in world space with the engine's effects random stream (so effects
// never shift the game's seeded draws) in the per-frame step (also headless, where it
// is cheap and keeps IsPlaying honest), and drawn by the renderer as camera-facing quads in
// one draw per system. Ranges are [min, max] drawn uniformly per particle.
class ParticleSystem : public Component {
    SH_COMPONENT(ParticleSystem)
public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 1.0f;          // length of one emission cycle, seconds
    float emissionRate = 10.0f;     // particles per second while playing
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    glm::vec2 startLifetime{1.0f, 1.0f};
    glm::vec2 startSpeed{1.0f, 2.0f};
    glm::vec2 startSize{0.1f, 0.2f};
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};  // colour over life: startColor -> endColor
    glm::vec2 sizeOverLife{1.0f, 0.0f};      // size multiplier at birth and at death
    float gravityModifier = 0.0f;            // times 9.81 m/s² downwards
    float drag = 0.0f;                       // fraction of speed lost per second
    float shapeAngle = 25.0f;                // cone half-angle around +Z, degrees (180: sphere)
    float shapeRadius = 0.0f;                // particles start within this distance of the object
    bool shapeEdge = false;                  // directions on the cone's rim only (90: a flat ring)
    Texture* texture = nullptr;              // null: a soft round sprite
    bool additive = false;
    // Metres each quad is drawn towards the camera, at the same size on the screen: a glow
    // that sits behind furniture still shows over its front edge. The simulation is untouched.
    float cameraOffset = 0.0f;

    static void Reflect(Fields<ParticleSystem>& f);

    // Where a particle at `position` of `size` is drawn when pulled `offset` metres towards the
    // camera at `eye`, and its drawn size (shrunk with the distance, so it looks as large). It
    // stops `keep` metres short of the eye.
    struct DrawnAt {
        glm::vec3 position;
        float size;
    };
    static DrawnAt PulledTowards(const glm::vec3& position, float size, const glm::vec3& eye, float offset,
                                 float keep = 0.3f);

    void Play();
    // Stops emitting; the live particles play out (or vanish at once with clear = true).
    void Stop(bool clear = false);
    void Clear() { particles.clear(); }
    // Emitting, or a finished one-shot cycle whose particles still live.
    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return emitting; }
    void Emit(int count);
    // Emits `count` particles tinted `tint` (one system can throw chips of many colours).
    void Emit(int count, const Color& tint);
    // Advances the simulation; the per-frame step calls it with the frame's delta.
    void Simulate(float dt);

    const std::vector<Particle>& Particles() const { return particles; }
    int ParticleCount() const { return int(particles.size()); }
    // Colour and size of a particle at its current age.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void OnCreate() override;
    void OnUpdate() override;

private:
    // Where new particles start: the emitter's pose and cone, worked out once for a whole burst.
    struct SpawnFrame {
        glm::quat rotation;
        glm::vec3 position;
        float cosMax;
    };
    SpawnFrame spawnFrame() const;
    void spawn(const SpawnFrame& frame, const Color& tint);
    std::vector<Particle> particles;
    bool playing = false;
    bool emitting = false;
    float cycleTime = 0.0f;
    float emitDebt = 0.0f;  // fractional particles owed by the emission rate
};

}  // namespace eng
