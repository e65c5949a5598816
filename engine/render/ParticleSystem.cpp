/*
 * Emits particles, ages them and works out how they look at their current age. Each frame OnUpdate
 * passes the frame time to Simulate, which moves the live particles, drops the expired ones and
 * then emits from bursts and from the steady rate. Both ways of emitting go through Emit, which
 * applies the maxParticles limit and calls spawn for each new particle. Emission and life are
 * tracked apart: `emitting` says whether new particles are made, while existing ones keep moving
 * whatever the flags say.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"

namespace eng {

void ParticleSystem::Reflect(Fields<ParticleSystem>& f) {
    f.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("sizeOverLife", &ParticleSystem::sizeOverLife)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeEdge", &ParticleSystem::shapeEdge)
        .Field("texture", &ParticleSystem::texture)
        .Field("additive", &ParticleSystem::additive)
        .Field("cameraOffset", &ParticleSystem::cameraOffset)
        // Shorthands the content uses: one burst at the start, a two-colour ramp, a material's texture.
        .Custom("burstCount",
                [](ParticleSystem& p, const Json& v, LoadContext& ctx) {
                    int count = 0;
                    Codec<int>::Read(v, count, ctx);
                    // Replaces the whole list, so bursts read before this key are lost.
                    p.bursts = {ParticleBurst{0.0f, count}};
                })
        .Custom("gravity", [](ParticleSystem& p, const Json& v, LoadContext& ctx) { Codec<float>::Read(v, p.gravityModifier, ctx); })
        .Custom("playOnStart", [](ParticleSystem& p, const Json& v, LoadContext& ctx) { Codec<bool>::Read(v, p.playOnAwake, ctx); })
        .Custom("colorOverLife",
                [](ParticleSystem& p, const Json& v, LoadContext& ctx) {
                    std::array<Color, 2> ramp;
                    Codec<std::array<Color, 2>>::Read(v, ramp, ctx);
                    p.startColor = ramp[0];
                    p.endColor = ramp[1];
                })
        .Custom("material", [](ParticleSystem& p, const Json& v, LoadContext& ctx) {
            Material* m = nullptr;
            Codec<Material*>::Read(v, m, ctx);
            // Only the texture and the blend flag are taken from the material; a null one leaves
            // both as they were.
            if (m) {
                p.texture = m->GetTexture("_BaseMap");
                p.additive = m->GetFloat("_Additive", p.additive ? 1.0f : 0.0f) > 0.5f;
            }
        });
}

void ParticleSystem::OnCreate() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnUpdate() { Simulate(Time::deltaTime); }

void ParticleSystem::Play() {
    // Bursts at time 0 fire in the first Simulate, so that Play from a hit handler shows them
    // in the same frame's draw.
    if (!emitting) {
        // A call while already emitting skips this block, so it neither restarts the cycle nor
        // repeats the opening bursts. Bursts at time 0 have to be emitted here, because Simulate
        // fires only those later than the cycle time it started from.
        cycleTime = 0.0f;
        emitDebt = 0.0f;
        for (const ParticleBurst& b : bursts)
            if (b.time <= 0.0f) Emit(b.count);
    }
    playing = true;
    emitting = true;
}

void ParticleSystem::Stop(bool clear) {
    // Simulate does not look at `playing`, so particles left alive here still age and fall, though
    // IsPlaying is already false.
    emitting = false;
    playing = false;
    if (clear) Clear();
}

void ParticleSystem::Emit(int count) { Emit(count, Color(1.0f, 1.0f, 1.0f, 1.0f)); }

void ParticleSystem::Emit(int count, const Color& tint) {
    // Cuts the request to the room left: with 995 live of 1000, a request for 10 makes 5. A zero
    // or negative count makes none.
    const int n = std::min(count, maxParticles - int(particles.size()));
    if (n <= 0) return;
    // Room for the whole burst at once, growing as a vector does.
    const size_t needed = particles.size() + size_t(n);
    // Reserving just `needed` could reallocate on every small burst; at least doubling the
    // capacity keeps the copying rare.
    if (needed > particles.capacity()) particles.reserve(std::max(needed, 2 * particles.capacity()));
    const SpawnFrame frame = spawnFrame();
    for (int i = 0; i < n; ++i) spawn(frame, tint);
}

namespace {
// Effects draw from their own stream: how many particles a hit throws must not move the game's
// own random draws (weapon picks, crack tilts), which seeded runs repeat.
float effectRange(float a, float b) { return Random::EffectRange(a, b); }
}  // namespace

// The cosine falls from 1 at 0 degrees (straight along +Z) to -1 at 180 (every direction), and the
// clamp keeps the angle within that span.
ParticleSystem::SpawnFrame ParticleSystem::spawnFrame() const {
    return SpawnFrame{object().Rotation(), object().Position(),
                      std::cos(glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f)))};
}

void ParticleSystem::spawn(const SpawnFrame& frame, const Color& tint) {
    Particle p;
    // A direction within the cone around the object's +Z (uniform over the spherical cap), or on its rim.
    const float cosMax = frame.cosMax;
    // Equal steps in z cover equal areas of a sphere, so a uniform z spreads directions evenly,
    // where a uniform angle would crowd them around the axis. A 60 degree cone draws z from 0.5 to
    // 1; with shapeEdge at 90 degrees z is about 0 and the directions form a ring.
    float z = shapeEdge ? cosMax : effectRange(cosMax, 1.0f);
    float phi = effectRange(0.0f, glm::two_pi<float>());
    // Rounding could push 1 - z * z just below zero, and the square root would then be NaN.
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    glm::vec3 local(r * std::cos(phi), r * std::sin(phi), z);
    glm::vec3 dir = glm::normalize(frame.rotation * local);
    // The start offset runs along the particle's own direction, so it lies on the line it will fly
    // along.
    p.position = frame.position + dir * effectRange(0.0f, shapeRadius);
    p.velocity = dir * effectRange(startSpeed.x, startSpeed.y);
    // The floor keeps the lifetime above zero, since ColorOf and SizeOf divide by it.
    p.lifetime = std::max(1e-3f, effectRange(startLifetime.x, startLifetime.y));
    p.size = effectRange(startSize.x, startSize.y);
    p.tint = tint;
    particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Age and move the live particles first, so new ones start at their birth place.
    const glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    // With drag 2 and a step of 0.1 s, 0.8 of the velocity is kept. Without the floor at 0, a long
    // step would turn particles around.
    const float keep = drag > 0.0f ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (Particle& p : particles) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Expired particles go before anything is emitted, so their places count as free under
    // maxParticles.
    particles.erase(std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                    particles.end());

    if (emitting) {
        float before = cycleTime;
        cycleTime += dt;
        // The window leaves out its start and includes its end, so a burst falling exactly on a
        // step boundary fires in one step, not in both.
        for (const ParticleBurst& b : bursts)
            if (b.time > before && b.time <= cycleTime) Emit(b.count);
        emitDebt += emissionRate * dt;
        // At 10 per second and steps of 0.016 s the debt grows by 0.16, so the seventh step
        // reaches 1.12, emits one and carries 0.12 over. The debt is paid even if Emit is cut
        // short by the limit, so a full system builds up no backlog.
        int n = int(emitDebt);
        emitDebt -= float(n);
        Emit(n);
        if (cycleTime >= duration) {
            if (looping) {
                // Keeps the overshoot so the rhythm does not drift: with a duration of 1, a time
                // of 1.05 becomes 0.05. Bursts up to that point in the new cycle must fire now, as
                // the next step looks only beyond it.
                cycleTime = std::fmod(cycleTime, std::max(duration, 1e-3f));
                for (const ParticleBurst& b : bursts)
                    if (b.time <= cycleTime) Emit(b.count);
            } else {
                emitting = false;
            }
        }
    }
    // A one-shot system counts as playing until its last particle has expired.
    if (!emitting && particles.empty()) playing = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return Color((startColor.r + (endColor.r - startColor.r) * t) * p.tint.r,
                 (startColor.g + (endColor.g - startColor.g) * t) * p.tint.g,
                 (startColor.b + (endColor.b - startColor.b) * t) * p.tint.b,
                 (startColor.a + (endColor.a - startColor.a) * t) * p.tint.a);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // With sizeOverLife (1, 0), a particle halfway through its life has half its birth size.
    return p.size * (sizeOverLife.x + (sizeOverLife.y - sizeOverLife.x) * t);
}

}  // namespace eng

namespace eng {

// Scaling the size by the same ratio as the distance keeps the apparent size: 10 m away with an
// offset of 2, the quad is drawn at 8 m and 0.8 of its size. At 1 m with `keep` 0.3 the pull is
// cut to 0.7.
ParticleSystem::DrawnAt ParticleSystem::PulledTowards(const glm::vec3& position, float size, const glm::vec3& eye,
                                                      float offset, float keep) {
    const glm::vec3 toEye = eye - position;
    const float distance = glm::length(toEye);
    // Written as negated comparisons so that a NaN offset or distance also returns the particle
    // unmoved.
    if (!(offset > 0.0f) || !(distance > keep)) return {position, size};
    const float pull = std::min(offset, distance - keep);
    return {position + toEye * (pull / distance), size * (distance - pull) / distance};
}

}  // namespace eng
