// Nothing leaves the house for good: a heap of loose shards stays on the floor of a real room
// shell, and what is thrown out of a window is taken out of the game by the kill volume.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <random>

#include "engine/assets/Asset.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/RegisterEngine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/KillVolume.h"
#include "tests/game/play/PlayFixture.h"

namespace {

constexpr int kShardLayer = 10;

class EscapeTest : public PlayFixture {
protected:
    void SetUp() override {
        // The room's mesh colliders take their meshes from the mesh assets, as in the game.
        eng::RegisterEngine();
        // The game's collision rule: loose shards pass through each other.
        physics.world.LoadLayerMatrixAsset("data/layers.json");
        shell = scene.Instantiate(*eng::Assets::Get<eng::Template>("rooms/bedroom_a"));
        ASSERT_NE(shell, nullptr);
        ASSERT_TRUE(physics.world.HasKillVolume());
    }

    // A loose convex shard (5-30 cm, a light wood) as the breaking makes it.
    eng::Object* shard(std::mt19937& rng, const glm::vec3& at) {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        eng::Object* o = scene.Create("Shard");
        o->SetLayer(kShardLayer);
        o->SetPose(at, glm::normalize(glm::quat(unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f)));
        const glm::vec3 half(0.025f + 0.125f * unit(rng), 0.025f + 0.125f * unit(rng), 0.025f + 0.125f * unit(rng));
        auto* c = o->Add<eng::MeshCollider>();
        for (int k = 0; k < 10; ++k)
            c->points.push_back(glm::normalize(glm::vec3(unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f) + 1e-4f) *
                                half);
        auto* body = o->Add<eng::RigidBody>();
        body->mass = 2800.0f * half.x * half.y * half.z;
        Breakable::LoosenShard(*body);
        return o;
    }

    eng::Object* shell = nullptr;
};

TEST_F(EscapeTest, AHeapOfTwoThousandShardsStaysOnTheFloor) {
    // A column 11 x 11 shards wide and 17 layers high, from 0.3 m up to just under the ceiling,
    // dropped at once in the middle of the room.
    std::mt19937 rng(1234);
    std::vector<eng::Object*> shards;
    const int perRow = 11;
    const float spacing = 0.16f;
    for (int i = 0; i < 2000; ++i) {
        const int layer = i / (perRow * perRow), cell = i % (perRow * perRow);
        shards.push_back(shard(rng, {(cell % perRow - perRow / 2) * spacing, 0.3f + layer * spacing,
                                     1.0f + (cell / perRow - perRow / 2) * spacing}));
    }
    // The top of the column comes down at about 7.5 m/s.
    ASSERT_LT(shards.back()->Position().y, 2.9f);
    Run(600);  // 10 s
    // A shard's origin may lie outside its hull: judge by the hull's points in the world.
    int below = 0, sunk = 0, hidden = 0;
    float deepest = 0.0f;
    for (eng::Object* s : shards) {
        float lo = 1e9f, hi = -1e9f;
        for (const glm::vec3& p : s->Get<eng::MeshCollider>()->points) {
            const float y = (s->Position() + s->Rotation() * p).y;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
        deepest = std::min(deepest, lo);
        below += hi < 0.0f;   // passed through the floor's surface
        sunk += lo < -0.03f;  // deeper in than a resting contact
        hidden += !s->ActiveSelf();
    }
    EXPECT_EQ(below, 0);
    EXPECT_EQ(sunk, 0) << "deepest point at y = " << deepest;
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(trace.Named("escaped").empty());
}

TEST_F(EscapeTest, ThrownFastShardsDoNotPassThroughTheFloorOrAWall) {
    // A shard can leave a break at speed; a sweep keeps it on the near side of every slab.
    struct Case {
        const char* what;
        glm::vec3 from, velocity;
    };
    const Case cases[] = {
        {"down into the floor", {0.0f, 2.5f, 1.0f}, {0.0f, -40.0f, 0.0f}},
        {"into the side wall beside the window", {1.5f, 0.5f, -2.0f}, {40.0f, 0.0f, 0.0f}},
        {"up into the ceiling", {0.0f, 0.5f, 1.0f}, {0.0f, 40.0f, 0.0f}},
    };
    std::mt19937 rng(7);
    std::vector<eng::Object*> thrown;
    for (const Case& c : cases) {
        eng::Object* o = shard(rng, c.from);
        o->Get<eng::RigidBody>()->SetVelocity(c.velocity);
        thrown.push_back(o);
    }
    Run(120);
    for (size_t i = 0; i < thrown.size(); ++i) {
        const glm::vec3 p = thrown[i]->Position();
        EXPECT_TRUE(thrown[i]->ActiveSelf()) << cases[i].what;
        EXPECT_GT(p.y, -0.02f) << cases[i].what;
        EXPECT_LT(p.y, 3.02f) << cases[i].what;
        EXPECT_LT(p.x, 3.02f) << cases[i].what;
    }
}

TEST_F(EscapeTest, WhatIsThrownOutOfAWindowIsRemovedAndTraced) {
    // The window sashes (breakables) are out of the way: the openings are clear.
    shell->Find("Breakables")->SetActive(false);
    // Through the back window (x in -0.8..0.8, y 1.15..2.45 at z = 4.5) and on into the garden.
    eng::Object* boot = scene.Create("Boot");
    boot->SetPosition({0.0f, 1.8f, 3.0f});
    auto* c = boot->Add<eng::MeshCollider>();
    c->points = {{-0.1f, -0.1f, -0.1f}, {0.1f, -0.1f, -0.1f}, {0.0f, 0.1f, -0.1f}, {0.0f, 0.0f, 0.15f}};
    auto* body = boot->Add<eng::RigidBody>();
    body->mass = 1.0f;
    body->SetVelocity({0.0f, 2.0f, 12.0f});
    // And one that stays in the room, thrown at the back wall beside the window.
    eng::Object* brick = scene.Create("Brick");
    brick->SetPosition({-2.0f, 1.0f, 3.0f});
    brick->Add<eng::MeshCollider>()->points = c->points;
    brick->Add<eng::RigidBody>()->SetVelocity({0.0f, 0.0f, 10.0f});
    Run(180);
    EXPECT_FALSE(boot->ActiveSelf());
    EXPECT_TRUE(brick->ActiveSelf());
    EXPECT_LT(brick->Position().z, 4.5f);
    const auto escaped = trace.Named("escaped");
    ASSERT_EQ(escaped.size(), 1u);
    EXPECT_EQ(escaped[0].value("object", ""), "Boot");
}

TEST_F(EscapeTest, WhatStartsOutsideStaysUntilItFallsBelowTheHouse) {
    // A lawn out in the garden, beyond the kill volume's sides, one metre below the room's floor.
    eng::Object* lawn = scene.Create("Lawn");
    lawn->SetPosition({10.0f, -1.3f, 10.0f});
    lawn->Add<eng::BoxCollider>()->size = {4.0f, 0.6f, 4.0f};
    eng::Object* gnome = scene.Create("Gnome");
    gnome->SetPosition({10.0f, -0.5f, 10.0f});
    gnome->Add<eng::MeshCollider>()->points = {{-0.1f, -0.1f, -0.1f}, {0.1f, -0.1f, -0.1f}, {0.0f, 0.1f, -0.1f},
                                                {0.0f, 0.0f, 0.15f}};
    gnome->Add<eng::RigidBody>();
    // Left alone while it lies on the lawn...
    Run(120);
    EXPECT_TRUE(gnome->ActiveSelf());
    EXPECT_GT(gnome->Position().y, -1.2f);
    // ... and taken away once it drops below the house.
    lawn->SetActive(false);
    Run(120);
    EXPECT_FALSE(gnome->ActiveSelf());
    const auto escaped = trace.Named("escaped");
    ASSERT_EQ(escaped.size(), 1u);
    EXPECT_EQ(escaped[0].value("object", ""), "Gnome");
}

}  // namespace
