// The explosion routine: damage falling off with distance, the push of loose shards, breakables
// damaged and broken (and healed by negative damage), the people pass, and nested blasts.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/destruction/ActionsAfterImpact.h"
#include "game/destruction/Breakable.h"
#include "tests/game/boom/BoomFixture.h"

namespace {
using nlohmann::json;
using ExplosionTest = BoomFixture;

TEST_F(ExplosionTest, DamageFallsOffWithTheDistanceOfTheTargetsNode) {
    struct Case {
        const char* what;
        float damage;
        float percentageAffected;
        float radius;
        float distance;    // of the target's node from the centre
        bool reachesIn;    // the target's box is shifted towards the centre, into the sphere
        float expected;    // hit points taken (negative: given)
    };
    const Case cases[] = {
        {"centre", 10, 50, 4, 0, false, 10.0f},
        {"halfway", 10, 50, 4, 2, false, 7.5f},
        {"at the radius", 10, 50, 4, 4, false, 5.0f},
        {"node beyond, shape inside", 10, 50, 4, 6, true, 2.5f},
        {"all falls off, node beyond: heals", 10, 100, 4, 6, true, -5.0f},
        {"nothing falls off", 10, 0, 4, 3, false, 10.0f},
        {"super bomb at 10", 100, 100, 50, 10, false, 80.0f},
        {"super bomb at 49", 100, 100, 50, 49, false, 2.0f},
        {"outside the radius", 10, 50, 4, 6, false, 0.0f},
    };
    int index = 0;
    for (const Case& c : cases) {
        // Each case far from the others, so no blast reaches another case's target.
        const glm::vec3 centre(200.0f * float(index), 0.0f, 0.0f);
        Piece p;
        p.name = "Target" + std::to_string(index);
        p.hitpoints = 1000.0f;
        p.at = centre + glm::vec3(c.distance, 0.0f, 0.0f);
        if (c.reachesIn) p.colliderCenter = glm::vec3(-2.5f, 0.0f, 0.0f);
        Breakable* target = single(p);
        eng::Object* at = node("Centre" + std::to_string(index), centre);
        ++index;
        trace.Clear();

        ActionsAfterImpact::Explode(*at, 50.0f, c.radius, c.damage, c.percentageAffected);

        EXPECT_NEAR(1000.0f - target->hitpoints, c.expected, 1e-3f) << c.what;
        auto explosions = trace.Named("explosion");
        ASSERT_EQ(explosions.size(), 1u) << c.what;
        EXPECT_FLOAT_EQ(explosions[0]["x"].get<float>(), centre.x) << c.what;
        EXPECT_FLOAT_EQ(explosions[0]["radius"].get<float>(), c.radius) << c.what;
        EXPECT_FLOAT_EQ(explosions[0]["damage"].get<float>(), c.damage) << c.what;
    }
}

TEST_F(ExplosionTest, NegativeDamageRaisesTheHitPointsAndNeverBreaks) {
    Piece p;
    p.name = "Cupboard";
    p.hitpoints = 3.0f;
    p.at = {6, 0, 0};
    p.colliderCenter = {-2.5f, 0, 0};  // its box reaches into the radius, its node lies beyond
    Breakable* b = single(p);
    eng::Object* centre = node("Centre", {0, 0, 0});
    ActionsAfterImpact::Explode(*centre, 50.0f, 4.0f, 10.0f, 100.0f);
    ActionsAfterImpact::Explode(*centre, 50.0f, 4.0f, 10.0f, 100.0f);
    EXPECT_NEAR(b->hitpoints, 13.0f, 1e-4f) << "two blasts of -5 each";
    EXPECT_FALSE(b->crumbled);
    EXPECT_FALSE(b->cracked);
}

TEST_F(ExplosionTest, BreakablesOverTheirHitPointsBreakOnceAndTheirShardsFlyAway) {
    BuildFeedback();
    struct Case {
        const char* name;
        glm::vec3 at;
        float hitpoints;
        bool breaks;  // dose 8.75 at 1 unit, 6.25 at 3 units (10 damage, 50 %, radius 4)
    };
    const Case cases[] = {
        {"NearWeak", {1, 0, 0}, 8.0f, true},
        {"NearStrong", {-1, 0, 0}, 9.0f, false},
        {"FarWeak", {0, 0, 3}, 6.0f, true},
        {"FarStrong", {0, 0, -3}, 6.5f, false},
    };
    json members = json::array();
    for (const Case& c : cases) {
        Piece p;
        p.name = c.name;
        p.hitpoints = c.hitpoints;
        p.at = c.at;
        members.push_back(piece(p));
    }
    eng::Object* g = group("Room", BreakableType::SmallObject, members);
    std::vector<Breakable*> targets;
    for (const Case& c : cases) targets.push_back(member(g, c.name));
    const float progressBefore = logic->CurrentProgress();
    eng::Object* centre = node("Centre", {0, 0, 0});

    ActionsAfterImpact::Explode(*centre, 50.0f, 4.0f, 10.0f, 50.0f);
    physics.world.Step();

    float worth = 0.0f;
    for (size_t i = 0; i < targets.size(); ++i) {
        const Case& c = cases[i];
        Breakable* b = targets[i];
        EXPECT_EQ(b->crumbled, c.breaks) << c.name;
        EXPECT_EQ(b->object().ActiveSelf(), !c.breaks) << c.name;
        EXPECT_EQ(breaksOf(c.name), c.breaks ? 1 : 0) << c.name;
        if (!c.breaks) continue;
        worth += c.hitpoints;
        for (eng::RigidBody* shard : b->shards) {
            const glm::vec3 out = shard->object().Position() - centre->Position();
            const glm::vec3 v = shard->Velocity();
            EXPECT_GT(glm::dot(glm::vec3(v.x, 0, v.z), glm::vec3(out.x, 0, out.z)), 0.0f) << c.name << ": away from the centre";
            EXPECT_GT(v.y, 0.0f) << c.name << ": and lifted";
        }
    }
    EXPECT_FLOAT_EQ(logic->CurrentProgress() - progressBefore, worth);
    // A second blast breaks the two that held out; the broken ones are hit again (their collider
    // is off, so they are not even found) but never break or report twice.
    ActionsAfterImpact::Explode(*centre, 50.0f, 4.0f, 10.0f, 50.0f);
    for (const Case& c : cases) EXPECT_EQ(breaksOf(c.name), 1) << c.name;
    EXPECT_FLOAT_EQ(logic->CurrentProgress() - progressBefore, 8.0f + 9.0f + 6.0f + 6.5f);
}

TEST_F(ExplosionTest, PushesOnlyLooseShardsInRangeAwayFromTheCentreAsAForce) {
    eng::Object* centre = node("Centre", {0, 0, 0});
    struct Case {
        const char* name;
        int layer;
        glm::vec3 at;
        bool pushed;
    };
    const Case cases[] = {
        {"NearShard", 10, {1, 0, 0}, true},
        {"FarShard", 10, {0, 0, -3}, true},
        {"ShardOutside", 10, {5, 0, 0}, false},
        {"DefaultLayer", 0, {0, 0, 1}, false},
        {"BreakableLayerWithoutBreakable", 9, {-1, 0, 0}, false},
        {"BodyPartWithoutPerson", 13, {0, 0, 2}, false},
    };
    std::vector<eng::RigidBody*> bodies;
    for (const Case& c : cases) bodies.push_back(looseBody(c.name, c.layer, c.at));
    Run(1, kDt);

    ActionsAfterImpact::Explode(*centre, 100.0f, 4.0f, 0.0f, 0.0f);
    physics.world.Step();

    for (size_t i = 0; i < bodies.size(); ++i)
        EXPECT_EQ(glm::length(bodies[i]->Velocity()) > 1e-4f, cases[i].pushed) << cases[i].name;
    // Strength 100 x (1 - 1/4) over one fixed step of a 1 kg body, along (1, 5, 0) from the
    // apparent centre 5 units below the real one.
    const float dv = 75.0f * physics.world.FixedDeltaTime();
    const glm::vec3 near = bodies[0]->Velocity();
    EXPECT_NEAR(near.x, dv * 1.0f / std::sqrt(26.0f), 1e-3f);
    EXPECT_NEAR(near.y, dv * 5.0f / std::sqrt(26.0f), 1e-3f);
    EXPECT_NEAR(near.z, 0.0f, 1e-4f);
    const glm::vec3 far = bodies[1]->Velocity();
    EXPECT_LT(far.z, 0.0f) << "away from the centre";
    EXPECT_NEAR(glm::length(far), 25.0f * physics.world.FixedDeltaTime(), 1e-3f) << "100 x (1 - 3/4)";
}

TEST_F(ExplosionTest, BreakablesAreHandedTheBlastsForceAndRadius) {
    // Whole dynamic breakables are pushed by their own explosion step, which needs the blast's
    // strength and radius: the nearer one moves faster, the one beyond the radius not at all.
    struct Case {
        const char* name;
        glm::vec3 at;
        float speed;  // 200 x (1 - d / 4) over one step
    };
    const Case cases[] = {{"Near", {1, 0, 0}, 150.0f}, {"Far", {0, 0, 3}, 50.0f}};
    std::vector<Breakable*> targets;
    for (const Case& c : cases) {
        Piece p;
        p.name = c.name;
        p.hitpoints = 1000.0f;
        p.at = c.at;
        p.kinematic = false;
        targets.push_back(single(p));
    }
    eng::Object* centre = node("Centre", {0, 0, 0});
    ActionsAfterImpact::Explode(*centre, 200.0f, 4.0f, 1.0f, 0.0f);
    physics.world.Step();
    for (size_t i = 0; i < targets.size(); ++i) {
        const float mass = targets[i]->thisRigidbody->Mass();
        EXPECT_NEAR(glm::length(targets[i]->thisRigidbody->Velocity()) * mass,
                    cases[i].speed * physics.world.FixedDeltaTime(), 1e-3f)
            << cases[i].name;
    }
}

TEST_F(ExplosionTest, PeoplePassHandsEveryBodyPartInRangeItsOwnDose) {
    recordPeople();
    eng::Object* centre = node("Bomb", {0, 1, 0});
    // Three body parts of one person at 10, 11 and 12 units, one far outside, and a shard that is
    // no body part.
    std::vector<eng::RigidBody*> parts = {looseBody("Head", 13, {10, 1, 0}), looseBody("Chest", 13, {0, 1, 11}),
                                          looseBody("Leg", 13, {-12, 1, 0})};
    looseBody("Stranger", 13, {0, 1, -60});
    looseBody("Shard", 10, {0, 1, 5});
    Run(1, kDt);

    ActionsAfterImpact::Explode(*centre, 200.0f, 50.0f, 100.0f, 100.0f);

    ASSERT_EQ(doses.size(), 3u);
    float total = 0.0f;
    for (const PersonDose& d : doses) {
        total += d.damage;
        EXPECT_FLOAT_EQ(d.force, 200.0f);
        EXPECT_FLOAT_EQ(d.radius, 50.0f);
        EXPECT_EQ(d.point, glm::vec3(0, 1, 0));
        const float expected = d.bodyPart->name == "Head" ? 80.0f : d.bodyPart->name == "Chest" ? 78.0f : 76.0f;
        EXPECT_NEAR(d.damage, expected, 1e-3f) << d.bodyPart->name;
    }
    EXPECT_NEAR(total, 80.0f + 78.0f + 76.0f, 1e-3f);
    // The pass itself pushes no body part: that is the person's own business.
    for (eng::RigidBody* part : parts) {
        physics.world.Step();
        EXPECT_LT(glm::length(part->Velocity()), 1e-5f) << part->object().name;
    }
}

TEST_F(ExplosionTest, PassesRunPushThenBreakablesThenPeople) {
    Piece p;
    p.name = "Vase";
    p.hitpoints = 1.0f;
    p.at = {1, 0, 0};
    Breakable* vase = single(p, BreakableType::SmallObject);
    looseBody("Arm", 13, {0, 0, 1});
    Run(1, kDt);
    // The vase's shards are loose only after pass 2; pass 1 ran before, so they get the shard
    // throw of their breakable alone, and the people pass sees the vase already broken.
    bool vaseBrokenWhenPersonHit = false;
    ActionsAfterImpact::SetSendExplosionToPerson([&](eng::Object&, float, float, const glm::vec3&, float) {
        vaseBrokenWhenPersonHit = vase->crumbled;
    });
    eng::Object* centre = node("Centre", {0, 0, 0});
    ActionsAfterImpact::Explode(*centre, 100.0f, 4.0f, 10.0f, 50.0f);
    EXPECT_TRUE(vase->crumbled);
    EXPECT_TRUE(vaseBrokenWhenPersonHit);
    physics.world.Step();
    // Only the shard throw of strength 100 acted on each shard, not also the push of pass 1.
    for (eng::RigidBody* shard : vase->shards) {
        const float d = glm::length(shard->WorldCenterOfMass());
        const float once = 100.0f * (1.0f - d / 4.0f) * physics.world.FixedDeltaTime() / shard->Mass();
        EXPECT_NEAR(glm::length(shard->Velocity()), once, 1e-2f * once);
    }
}

TEST_F(ExplosionTest, TwoSuperBombsSetEachOtherOffAndEachExplodesOnce) {
    BuildFeedback();
    json members = json::array();
    for (int i = 0; i < 2; ++i) {
        Piece p;
        p.name = "SuperBomb" + std::to_string(i);
        p.type = "SuperBomb";
        p.hitpoints = 50.0f;  // below the 98 the neighbour's blast deals at 1 unit
        p.at = {float(i), 0, 0};
        members.push_back(piece(p));
    }
    Piece far;
    far.name = "FarChair";
    far.hitpoints = 1000.0f;
    far.at = {0, 0, 30};
    members.push_back(piece(far));
    eng::Object* g = group("Cellar", BreakableType::SmallObject, members);
    Breakable* first = member(g, "SuperBomb0");
    Breakable* second = member(g, "SuperBomb1");
    Breakable* chair = member(g, "FarChair");
    recordPeople();
    looseBody("Bystander", 13, {0, 0, -10});
    Run(1, kDt);
    trace.Clear();

    hit(first->object(), 60.0f);

    EXPECT_TRUE(first->crumbled);
    EXPECT_TRUE(second->crumbled);
    EXPECT_EQ(trace.Named("explosion").size(), 2u);
    EXPECT_EQ(breaksOf("SuperBomb0"), 1);
    EXPECT_EQ(breaksOf("SuperBomb1"), 1);
    EXPECT_NEAR(second->hitpoints, 50.0f - 98.0f, 1e-3f) << "100 x 49 / 50 from its neighbour";
    EXPECT_NEAR(first->hitpoints, 50.0f - 60.0f, 1e-3f) << "its collider was off: the second blast missed it";
    // The chair 30 units from the first and about 30 from the second takes both doses.
    const float fromFirst = 100.0f * (50.0f - 30.0f) / 50.0f;
    const float fromSecond = 100.0f * (50.0f - std::sqrt(900.0f + 1.0f)) / 50.0f;
    EXPECT_NEAR(1000.0f - chair->hitpoints, fromFirst + fromSecond, 1e-2f);
    std::vector<std::string> order;
    for (const std::string& n : trace.Names())
        if (n == "explosion" || n == "break") order.push_back(n);
    EXPECT_EQ(order, (std::vector<std::string>{"break", "explosion", "break", "explosion"}));
    // The nested blast ran to its end inside the first one's breakable pass: the bystander got
    // the second bomb's dose before the first bomb's people pass came to it.
    ASSERT_EQ(doses.size(), 2u);
    EXPECT_EQ(doses[0].point, glm::vec3(1, 0, 0));
    EXPECT_EQ(doses[1].point, glm::vec3(0, 0, 0));
}
}  // namespace
