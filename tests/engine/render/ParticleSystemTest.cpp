/*
 * Drives particle systems inside small scenes by hand: a helper builds a quiet system, each test
 * sets its fields, starts it with Play or Emit, steps it by fixed time slices and reads back
 * counts, positions, velocities and colours. Nothing is rendered, so the results depend only on
 * the simulated time and the seed. Settings that matter at activation must be in place before the
 * object becomes active, while the others are set on the live system. The last test needs no
 * scene: it checks the pure geometry of moving a drawn particle towards the eye.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace {

using eng::ParticleSystem;

// Returns an active system at (1, 2, 3) that emits nothing by itself: the rate is zero, so
// particles come only from bursts, Emit or a rate the test sets. The object is inactive while the
// fields are filled in, because activation is what acts on playOnAwake. The scene owns the object,
// so the pointer must not outlive it.
ParticleSystem* makeSystem(eng::Scene& scene, bool playOnAwake = false) {
    eng::Random::Seed(7);
    eng::Object* o = scene.Create("Sparks");
    o->SetPosition({1, 2, 3});
    // Configure before creation, as a template would.
    o->SetActive(false);
    ParticleSystem* ps = o->Add<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->emissionRate = 0.0f;
    o->SetActive(true);
    return ps;
}

void run(ParticleSystem& ps, float seconds, float dt = 0.01f) {
    // Rounded rather than truncated: a float quotient such as 0.9 / 0.01 may land just under 90,
    // and truncation would drop a step.
    const long steps = std::lround(seconds / dt);
    for (long i = 0; i < steps; ++i) ps.Simulate(dt);
}

TEST(ParticleSystem, BurstOnPlayLivesItsLifetimeThenTheOneShotEnds) {
    eng::Scene scene;
    ParticleSystem* ps = makeSystem(scene);
    ps->looping = false;
    ps->duration = 0.5f;
    ps->bursts = {{0.0f, 12}};
    ps->startLifetime = {1.0f, 1.0f};
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 12) << "a burst at time 0 shows at once";
    for (const eng::Particle& p : ps->Particles()) EXPECT_LE(glm::distance(p.position, glm::vec3(1, 2, 3)), 1e-5f);
    // 0.9 s is past the 0.5 s duration but short of the 1 s lifetime, so emission has ended while
    // all 12 live on. The next 0.2 s takes them to 1.1 s, past their end.
    run(*ps, 0.9f);
    EXPECT_EQ(ps->ParticleCount(), 12);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying()) << "still playing while its particles live";
    run(*ps, 0.2f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST(ParticleSystem, ContinuousEmissionFollowsTheRateUpToTheCap) {
    eng::Scene scene;
    ParticleSystem* ps = makeSystem(scene);
    ps->emissionRate = 50.0f;
    ps->startLifetime = {10.0f, 10.0f};
    ps->Play();
    run(*ps, 1.0f);
    EXPECT_NEAR(ps->ParticleCount(), 50, 1);
    // Nothing dies within the 10 s lifetime, so without the cap the second run would bring the
    // count to about 100.
    ps->maxParticles = 60;
    run(*ps, 1.0f);
    EXPECT_EQ(ps->ParticleCount(), 60);
}

TEST(ParticleSystem, LoopingBurstsRepeatEveryCycle) {
    eng::Scene scene;
    ParticleSystem* ps = makeSystem(scene);
    ps->duration = 1.0f;
    ps->bursts = {{0.0f, 3}, {0.5f, 2}};
    ps->startLifetime = {100.0f, 100.0f};
    ps->Play();
    // Stops midway between the burst at 2.5 s and the one due at 3 s, so rounding in the summed
    // steps can't add or lose a burst.
    run(*ps, 2.75f);
    // Cycles at 0, 1, 2 (3 each) and half-way bursts at 0.5, 1.5, 2.5 (2 each).
    EXPECT_EQ(ps->ParticleCount(), 15);
}

TEST(ParticleSystem, StopLetsParticlesPlayOutAndClearRemovesThem) {
    eng::Scene scene;
    ParticleSystem* ps = makeSystem(scene);
    ps->emissionRate = 100.0f;
    ps->startLifetime = {5.0f, 5.0f};
    ps->Play();
    run(*ps, 0.5f);
    int before = ps->ParticleCount();
    EXPECT_GT(before, 40);
    ps->Stop();
    // Unlike a one-shot that runs out, an explicit Stop ends IsPlaying at once, even with
    // particles still alive.
    EXPECT_FALSE(ps->IsPlaying());
    run(*ps, 0.5f);
    EXPECT_EQ(ps->ParticleCount(), before) << "no new particles after Stop";
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->Play();
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST(ParticleSystem, GravityDragAndTheEmissionCone) {
    eng::Scene scene;
    ParticleSystem* ps = makeSystem(scene);
    // Turns the object's forward axis, which the cone follows, onto +X.
    ps->object().LookAt(ps->object().Position() + glm::vec3(1, 0, 0));
    ps->shapeAngle = 10.0f;
    ps->startSpeed = {2.0f, 2.0f};
    ps->startLifetime = {10.0f, 10.0f};
    ps->Emit(50);
    for (const eng::Particle& p : ps->Particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
        // Within 10 degrees of the axis means a dot product of at least cos(10°), about 0.985.
        EXPECT_GE(glm::dot(glm::normalize(p.velocity), glm::vec3(1, 0, 0)), std::cos(glm::radians(10.0f)) - 1e-5f);
    }
    ps->Clear();
    ps->startSpeed = {0.0f, 0.0f};
    ps->gravityModifier = 1.0f;
    ps->Emit(1);
    run(*ps, 1.0f);
    EXPECT_NEAR(ps->Particles()[0].velocity.y, -9.81f, 1e-3f);
    // Free fall from y = 2 for 1 s ends near -2.905. Integrating in 0.01 s steps can be off by
    // about 0.05, hence the loose tolerance.
    EXPECT_NEAR(ps->Particles()[0].position.y, 2.0f - 0.5f * 9.81f, 0.1f);

    ps->Clear();
    ps->gravityModifier = 0.0f;
    ps->drag = 0.5f;
    ps->startSpeed = {4.0f, 4.0f};
    ps->Emit(1);
    run(*ps, 1.0f);
    float speed = glm::length(ps->Particles()[0].velocity);
    // Drag of 0.5 for 1 s leaves about exp(-0.5) = 0.61 of the speed, so 4 falls to about 2.43,
    // between the bounds 2.2 and 2.6.
    EXPECT_LT(speed, 4.0f * 0.65f);
    EXPECT_GT(speed, 4.0f * 0.55f);
}

TEST(ParticleSystem, ColourAndSizeChangeOverLife) {
    eng::Scene scene;
    ParticleSystem* ps = makeSystem(scene);
    ps->startColor = eng::Color(1, 0, 0, 1);
    ps->endColor = eng::Color(0, 0, 1, 0);
    ps->startSize = {0.4f, 0.4f};
    ps->sizeOverLife = {1.0f, 0.5f};
    ps->startLifetime = {2.0f, 2.0f};
    ps->Emit(1);
    EXPECT_FLOAT_EQ(ps->SizeOf(ps->Particles()[0]), 0.4f);
    run(*ps, 1.0f);
    const eng::Particle& p = ps->Particles()[0];
    eng::Color c = ps->ColorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-3f);
    EXPECT_NEAR(c.b, 0.5f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
    // Halfway through life the size factor is 0.75, between 1 and 0.5, and 0.4 * 0.75 = 0.3.
    EXPECT_NEAR(ps->SizeOf(p), 0.3f, 1e-3f);
}

TEST(ParticleSystem, PlayOnAwakeStartsWhenTheObjectIsCreated) {
    eng::Scene scene;
    // Built by hand because makeSystem activates the object before returning, too early for a
    // burst set afterwards to show on awake.
    eng::Object* o = scene.Create("Dust");
    o->SetActive(false);
    auto* ps = o->Add<ParticleSystem>();
    ps->bursts = {{0.0f, 4}};
    EXPECT_FALSE(ps->IsPlaying());
    o->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 4);
}

}  // namespace

namespace {

TEST(ParticleSystem, EmissionsTintTheirOwnParticlesAndTheRimShapeMakesAFlatRing) {
    eng::Scene scene;
    ParticleSystem* ps = makeSystem(scene);
    ps->startColor = eng::Color(1.0f, 1.0f, 1.0f, 1.0f);
    ps->endColor = eng::Color(1.0f, 1.0f, 1.0f, 0.0f);
    ps->startLifetime = {1.0f, 1.0f};
    ps->Emit(3, eng::Color(1.0f, 0.0f, 0.0f, 1.0f));
    ps->Emit(2, eng::Color(0.0f, 0.5f, 1.0f, 1.0f));
    ASSERT_EQ(ps->ParticleCount(), 5);
    const eng::Color red = ps->ColorOf(ps->Particles()[0]);
    // Index 4 is the last of 3 + 2 particles, so this relies on Particles() keeping the order of
    // emission.
    const eng::Color blue = ps->ColorOf(ps->Particles()[4]);
    EXPECT_EQ(red.g, 0.0f);
    EXPECT_EQ(red.r, 1.0f);
    EXPECT_FLOAT_EQ(blue.g, 0.5f);
    run(*ps, 0.5f);
    EXPECT_NEAR(ps->ColorOf(ps->Particles()[4]).a, 0.5f, 0.02f) << "the tint multiplies the ramp over life";
    ps->Clear();

    // The rim of a 90-degree cone around the object's +Z: every particle leaves square to it.
    ps->shapeEdge = true;
    ps->shapeAngle = 90.0f;
    ps->startSpeed = {2.0f, 2.0f};
    ps->Emit(40);
    const glm::vec3 axis = ps->object().Forward();
    for (const eng::Particle& p : ps->Particles()) {
        EXPECT_NEAR(glm::dot(glm::normalize(p.velocity), axis), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
    }
}

TEST(ParticleSystem, EffectsNeverShiftTheGamesRandomDraws) {
    // The same seed gives the same game draws whether or not particles were emitted in between,
    // and a seeded run repeats its particles too.
    auto draws = [](int particles, std::vector<glm::vec3>* positions) {
        eng::Scene scene;
        ParticleSystem* ps = makeSystem(scene);  // seeds 7
        // Spreads the starting points; if all particles began at one point, comparing positions
        // would prove little.
        ps->shapeRadius = 1.0f;
        ps->Emit(particles);
        if (positions)
            for (const eng::Particle& p : ps->Particles()) positions->push_back(p.position);
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(eng::Random::Range(0, 1000));
        return out;
    };
    std::vector<glm::vec3> first, second;
    // Each call reseeds through makeSystem, so the order in which the two arguments are evaluated
    // doesn't matter.
    EXPECT_EQ(draws(0, nullptr), draws(200, &first));
    draws(200, &second);
    EXPECT_EQ(first, second);
}

}  // namespace

namespace {
// The angle a quad of `size` at `position` covers, seen from `eye` (small-angle: size / distance).
float seenSize(const glm::vec3& position, float size, const glm::vec3& eye) { return size / glm::length(position - eye); }
}  // namespace

TEST(ParticleSystem, CameraOffsetDrawsTowardsTheEyeAtTheSameSeenSize) {
    const glm::vec3 eye(0.0f, 2.0f, 0.0f);
    struct Case {
        glm::vec3 position;
        float size, offset;
        float expectedDistance;  // from the eye, where it is drawn
    };
    const Case cases[] = {
        {{0.0f, 1.0f, 5.0f}, 1.0f, 0.0f, std::sqrt(26.0f)},         // no offset: where it is
        {{0.0f, 2.0f, 6.0f}, 2.0f, 1.5f, 4.5f},                     // straight ahead, 1.5 m closer
        {{3.0f, 2.0f, 4.0f}, 0.5f, 1.0f, 4.0f},                     // off to the side: along its own line of sight
        {{0.0f, 2.0f, 1.0f}, 0.4f, 5.0f, 0.3f},                     // an offset past the eye stops short of it
        {{0.0f, 2.0f, 0.2f}, 0.4f, 1.0f, 0.2f},                     // already closer than that: left alone
    };
    for (const Case& c : cases) {
        // The size shrinks with the distance: in the second case 6 m becomes 4.5 m, so size 2
        // becomes 1.5 and both cover 1/3. In the fourth, 1 - 5 would pass the eye, so it stops at
        // 0.3 m with size 0.12.
        const ParticleSystem::DrawnAt at = ParticleSystem::PulledTowards(c.position, c.size, eye, c.offset);
        EXPECT_NEAR(glm::length(at.position - eye), c.expectedDistance, 1e-4f) << c.offset;
        EXPECT_NEAR(seenSize(at.position, at.size, eye), seenSize(c.position, c.size, eye), 1e-4f) << c.offset;
        // Still on the line from the eye through the particle.
        EXPECT_NEAR(glm::dot(glm::normalize(at.position - eye), glm::normalize(c.position - eye)), 1.0f, 1e-5f);
    }
}
