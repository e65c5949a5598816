// A smashed room: N convex shards (8–12 points, 5–30 cm) dropped in a heap in a closed room and
// simulated for 10 s at 1/60 s, once through our physics layer (scene objects, components,
// contact events) and once through Bullet directly with the same settings. Reports the median
// and 95th percentile step times of each and, at the end, the layer's overhead ratio.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WorldImpl.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float StepDt = 1.0f / 60.0f;
constexpr int Steps = 600;  // 10 simulated seconds
constexpr int ShardLayer = 10;
// Settings both runs share: shard surfaces that let a heap come to rest (without spinning
// friction a shard balanced on a tip spins for ever and keeps its whole heap awake), and the
// layer's defaults, written out for the raw run.
constexpr float Friction = 0.6f;
constexpr float RollingFriction = 0.05f;
constexpr float SpinningFriction = 0.05f;
constexpr float AngularDrag = 0.1f;
constexpr float HullMargin = 0.002f;
constexpr float SleepLinear = 0.8f;
constexpr float SleepAngular = 1.0f;

// The room: inside 4 × 4 m, 7 m high (the column of 2,000 shards reaches 5.7 m), walls 0.5 m thick.
struct Slab {
    glm::vec3 centre;
    glm::vec3 size;
};
const Slab RoomSlabs[] = {
    {{0, -0.25f, 0}, {5, 0.5f, 5}},   {{0, 7.25f, 0}, {5, 0.5f, 5}},   {{-2.25f, 3.5f, 0}, {0.5f, 7, 5}},
    {{2.25f, 3.5f, 0}, {0.5f, 7, 5}}, {{0, 3.5f, -2.25f}, {5, 7, 0.5f}}, {{0, 3.5f, 2.25f}, {5, 7, 0.5f}},
};

struct ShardSpec {
    std::vector<glm::vec3> points;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    float mass = 0.0f;
};

// Seeded shards in a column of layers over the floor.
std::vector<ShardSpec> MakeShards(int count) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<ShardSpec> shards;
    const int perRow = 11;
    const float spacing = 0.33f;
    for (int i = 0; i < count; ++i) {
        ShardSpec s;
        const glm::vec3 half(0.025f + 0.125f * unit(rng), 0.025f + 0.125f * unit(rng), 0.025f + 0.125f * unit(rng));
        const int n = 8 + int(unit(rng) * 5.0f) % 5;
        for (int k = 0; k < n; ++k) {
            const glm::vec3 d = glm::normalize(glm::vec3(unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f) + 1e-4f);
            s.points.push_back(d * half);
        }
        const int layer = i / (perRow * perRow);
        const int cell = i % (perRow * perRow);
        s.position = {(cell % perRow - perRow / 2) * spacing + (unit(rng) - 0.5f) * 0.05f, 0.3f + layer * spacing,
                      (cell / perRow - perRow / 2) * spacing + (unit(rng) - 0.5f) * 0.05f};
        s.rotation = glm::normalize(glm::quat(unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f));
        s.mass = 700.0f * half.x * half.y * half.z * 4.0f;  // a light wood, about half of the box
        shards.push_back(std::move(s));
    }
    return shards;
}

struct Timings {
    std::vector<double> stepMs;
    int awakeAtEnd = 0;
    int manifoldsAtEnd = 0;   // pairs with contact points, a measure of how the heap lies
    double meanHeightAtEnd = 0.0;
    int belowFloor = 0;  // shards whose every point is under the floor's surface
    uint64_t positionHash = 1469598103934665603ull;  // of every shard's final position, bit for bit
};

void HashPosition(Timings& t, float x, float y, float z) {
    for (float f : {x, y, z}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        t.positionHash = (t.positionHash ^ bits) * 1099511628211ull;
    }
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

std::map<int, Timings> layerResults, rawResults;

void Report(benchmark::State& state, const Timings& t) {
    state.counters["median_ms"] = Percentile(t.stepMs, 0.5);
    state.counters["p95_ms"] = Percentile(t.stepMs, 0.95);
    state.counters["awake_at_end"] = t.awakeAtEnd;
    state.counters["manifolds_at_end"] = t.manifoldsAtEnd;
    state.counters["mean_height_at_end"] = t.meanHeightAtEnd;
    state.counters["below_floor"] = t.belowFloor;
}

// ----- through our layer -----

// The game's rules for loose shards: they pass through each other, a shard is swept while it
// moves more than its own thickness in a step, and the room's floor slab is 1.2 m thick.
constexpr float GameFloorThickness = 1.2f;

Timings RunLayer(const std::vector<ShardSpec>& shards, bool shardsMeetShards, bool gameRules = false) {
    Timings t;
    eng::PhysicsWorld world;
    eng::PhysicsWorld::SetCurrent(&world);
    // The collision matrix as a lever: shards falling through each other onto the room.
    if (!shardsMeetShards) world.SetLayersCollide(ShardLayer, ShardLayer, false);
    {
        eng::Scene scene;
        for (const Slab& s : RoomSlabs) {
            eng::Object* o = scene.Create("Wall");
            Slab slab = s;
            if (gameRules && s.centre.y < 0.0f) slab = {{0, -GameFloorThickness / 2, 0}, {5, GameFloorThickness, 5}};
            o->SetPosition(slab.centre);
            o->Add<eng::BoxCollider>()->size = slab.size;
        }
        // Shards live under one holder object, as in the game.
        eng::Object* holder = scene.Create("Shards");
        for (const ShardSpec& s : shards) {
            eng::Object* o = scene.Create("Shard", holder);
            o->SetLayer(ShardLayer);
            o->SetPose(s.position, s.rotation);
            auto* body = o->Add<eng::RigidBody>();
            body->mass = s.mass;
            body->angularDrag = AngularDrag;
            body->continuous = gameRules;
            auto* c = o->Add<eng::MeshCollider>();
            c->points = s.points;
            c->friction = Friction;
            c->rollingFriction = RollingFriction;
            c->spinningFriction = SpinningFriction;
        }
        world.Step();  // builds everything; not timed
        for (int i = 0; i < Steps; ++i) {
            const auto start = std::chrono::steady_clock::now();
            world.Step();
            const auto end = std::chrono::steady_clock::now();
            t.stepMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
        t.awakeAtEnd = world.AwakeBodyCount();
        t.manifoldsAtEnd = world.Impl().Bullet().getDispatcher()->getNumManifolds();
        for (eng::Object* o : holder->Children()) {
            const glm::vec3 p = o->Position();
            t.meanHeightAtEnd += p.y / double(shards.size());
            float top = -1e9f;
            for (const glm::vec3& q : o->Get<eng::MeshCollider>()->points) top = std::max(top, (p + o->Rotation() * q).y);
            t.belowFloor += top < 0.0f;
            HashPosition(t, p.x, p.y, p.z);
        }
    }
    eng::PhysicsWorld::SetCurrent(nullptr);
    return t;
}

// ----- through Bullet directly -----

btScalar Damping(float drag) { return btScalar(1.0 - std::pow(1.0 / (1.0 + double(drag) * StepDt), 1.0 / StepDt)); }

// The layer's shard hull (MeshCollider): every point pulled in towards the centre by the margin.
std::unique_ptr<btConvexHullShape> Hull(const std::vector<glm::vec3>& points) {
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : points) centre += p;
    centre /= float(points.size());
    auto shape = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& p : points) {
        const glm::vec3 d = p - centre;
        const float length = glm::length(d);
        const glm::vec3 q = length > 2.0f * HullMargin ? p - d * (HullMargin / length) : p;
        shape->addPoint(btVector3(q.x, q.y, q.z), false);
    }
    shape->setMargin(HullMargin);
    shape->recalcLocalAabb();
    return shape;
}

Timings RunRaw(const std::vector<ShardSpec>& shards) {
    Timings t;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (const Slab& s : RoomSlabs) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(s.size.x, s.size.y, s.size.z) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(s.centre.x, s.centre.y, s.centre.z)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->setFriction(0.6f);
        // As Bullet files static bodies: static things never pair with each other.
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        o->forceActivationState(ISLAND_SLEEPING);
        statics.push_back(std::move(o));
    }
    for (const ShardSpec& s : shards) {
        shapes.push_back(Hull(s.points));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(s.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(s.mass, nullptr, shapes.back().get(), inertia);
        auto b = std::make_unique<btRigidBody>(info);
        // The rotation as a scene object under a holder stores it (normalised once more).
        const glm::quat q = glm::normalize(s.rotation);
        const btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), btVector3(s.position.x, s.position.y, s.position.z));
        b->setWorldTransform(pose);
        // Bullet sweeps the bounds from here in the first step: it must be the start pose too; and
        // the world inertia was made for the identity pose in the constructor.
        b->setInterpolationWorldTransform(pose);
        b->updateInertiaTensor();
        b->setFriction(Friction);
        b->setRollingFriction(RollingFriction);
        b->setSpinningFriction(SpinningFriction);
        b->setSleepingThresholds(SleepLinear, SleepAngular);
        b->setDamping(0.0f, Damping(AngularDrag));
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
    }
    world.stepSimulation(StepDt, 0, StepDt);  // as the layer's untimed first step
    for (int i = 0; i < Steps; ++i) {
        const auto start = std::chrono::steady_clock::now();
        world.stepSimulation(StepDt, 0, StepDt);
        const auto end = std::chrono::steady_clock::now();
        t.stepMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    for (auto& b : bodies) {
        if (b->isActive()) ++t.awakeAtEnd;
        const btVector3& p = b->getWorldTransform().getOrigin();
        t.meanHeightAtEnd += p.y() / double(bodies.size());
        HashPosition(t, p.x(), p.y(), p.z());
    }
    t.manifoldsAtEnd = dispatcher.getNumManifolds();
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
    return t;
}

void Append(Timings& into, const Timings& t) {
    into.stepMs.insert(into.stepMs.end(), t.stepMs.begin(), t.stepMs.end());
    into.awakeAtEnd = t.awakeAtEnd;
    into.manifoldsAtEnd = t.manifoldsAtEnd;
    into.meanHeightAtEnd = t.meanHeightAtEnd;
    into.belowFloor = t.belowFloor;
    into.positionHash = t.positionHash;
}

enum class Run { Bullet, Layer, LayerNoShardPairs, LayerGameRules };

void BM_Heap(benchmark::State& state, Run run) {
    const bool layer = run != Run::Bullet;
    const int count = int(state.range(0));
    const std::vector<ShardSpec> shards = MakeShards(count);
    Timings all;
    for (auto _ : state) {
        const Timings t = layer ? RunLayer(shards, run == Run::Layer, run == Run::LayerGameRules) : RunRaw(shards);
        double total = 0.0;
        for (double ms : t.stepMs) total += ms;
        state.SetIterationTime(total / 1000.0);
        Append(all, t);
    }
    Report(state, all);
    if (run == Run::Bullet) Append(rawResults[count], all);
    if (run == Run::Layer) Append(layerResults[count], all);
}

}  // namespace

int main(int argc, char** argv) {
    for (int count : {250, 1000, 2000}) {
        // Raw first, then the layer, per size, so both see the machine in the same state.
        benchmark::RegisterBenchmark("ShardHeap/Bullet", [](benchmark::State& s) { BM_Heap(s, Run::Bullet); })
            ->Arg(count)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ShardHeap/Layer", [](benchmark::State& s) { BM_Heap(s, Run::Layer); })
            ->Arg(count)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    // Not part of the comparison: what switching shard-shard collisions off buys.
    for (int count : {1000, 2000})
        benchmark::RegisterBenchmark("ShardHeap/LayerNoShardPairs", [](benchmark::State& s) { BM_Heap(s, Run::LayerNoShardPairs); })
            ->Arg(count)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    // The game's rules for loose shards (thick floor, swept shards): nothing may end below the floor.
    for (int count : {2000})
        benchmark::RegisterBenchmark("ShardHeap/LayerGameRules", [](benchmark::State& s) { BM_Heap(s, Run::LayerGameRules); })
            ->Arg(count)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-7s %14s %14s %14s %14s %10s %10s  %s\n", "shards", "bullet med ms", "bullet p95 ms", "layer med ms",
                "layer p95 ms", "med ratio", "p95 ratio", "same final positions");
    for (auto& [count, layer] : layerResults) {
        auto raw = rawResults.find(count);
        if (raw == rawResults.end()) continue;
        const double rm = Percentile(raw->second.stepMs, 0.5), rp = Percentile(raw->second.stepMs, 0.95);
        const double lm = Percentile(layer.stepMs, 0.5), lp = Percentile(layer.stepMs, 0.95);
        std::printf("%-7d %14.3f %14.3f %14.3f %14.3f %10.3f %10.3f  %s\n", count, rm, rp, lm, lp, rm > 0 ? lm / rm : 0.0,
                    rp > 0 ? lp / rp : 0.0, layer.positionHash == raw->second.positionHash ? "yes" : "no");
    }
    benchmark::Shutdown();
    return 0;
}
