// The people's share of a frame, in a real boss room loaded headless (the game scene, null
// renderer, assets from the repository, a fixed seed), one frame = Engine::RunFrame at 1/60 s:
// physics, first-frame and per-frame steps, sequences (the pose drivers), the animators.
//
//   smashed+down  the heaviest moment: every breakable broken (round after round, as the room
//                 smash benchmark does), then every person knocked down as a ragdoll; the 2.5 s
//                 that follow are timed (they get up after 3 s)
//   whole+standing / whole+down / whole+nobody
//                 the room left whole with its people standing (animated, kinematic), all of them
//                 down (ragdolls), or taken out of the scene: the differences over the number of
//                 people are the cost of one standing person and of one ragdoll
//
// Each case runs SH_BENCH_REPEATS times (default 3), a fresh game each time; frame i counts with
// its fastest repeat (the simulation is deterministic, so the work is the same). Run pinned to
// one core:  taskset -c 3 build/release/bench/people/bench_people
// The goal: a p95 frame of at most 4 ms on one core for the heaviest moment.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Random.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/runtime/RegisterEngine.h"
#include "game/core/GameComponents.h"
#include "engine/core/Time.h"
#include "engine/files/DataFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/characters/Character.h"
#include "game/core/GameLogic.h"
#include "game/destruction/Breakable.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float FrameDt = 1.0f / 60.0f;
constexpr int SettleFrames = 90;   // the people become solid 1 s after their first frame
constexpr int MeasuredFrames = 150;  // 2.5 s: ragdolls stay down for 3 s
constexpr double GoalP95Ms = 4.0;

enum class Case { SmashedDown, WholeStanding, WholeDown, WholeNobody };
const char* CaseName(Case c) {
    switch (c) {
        case Case::SmashedDown: return "smashed+down";
        case Case::WholeStanding: return "whole+standing";
        case Case::WholeDown: return "whole+down";
        case Case::WholeNobody: return "whole+nobody";
    }
    return "?";
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

int Depth(const eng::Object* o) {
    int d = 0;
    for (; o; o = o->Parent()) ++d;
    return d;
}

class Game {
public:
    explicit Game(int level) {
        std::filesystem::remove_all(SH_BENCH_DATA_DIR);
        std::filesystem::create_directories(SH_BENCH_DATA_DIR);
        eng::SetDataFolderOverride(SH_BENCH_DATA_DIR);
        eng::Random::Seed(1);
        eng::Time::time = eng::Time::unscaledTime = eng::Time::sceneStartTime = 0.0;
        eng::Time::frameCount = 0;
        GameLogic::levelOverride = level;
        physics = std::make_unique<eng::PhysicsWorld>();
        eng::PhysicsWorld::SetCurrent(physics.get());
        physics->LoadLayerMatrixAsset("data/layers.json");
        renderer = std::make_unique<eng::Renderer>(eng::RendererConfig{.null = true});
        engine = std::make_unique<eng::Engine>();
        engine->systems.physics = [this](float dt) { physics->Simulate(dt); };
        engine->systems.render = [this] { renderer->Render(engine->GetScene(), 1080, 1920); };
        engine->LoadScene("game");
    }
    ~Game() {
        engine.reset();
        eng::PhysicsWorld::SetCurrent(nullptr);
        physics.reset();
    }
    double Frame() {
        const auto start = Clock::now();
        engine->RunFrame(FrameDt);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    int BreakEverything() {
        std::vector<Breakable*> all;
        engine->GetScene().FindAll(all);
        std::stable_sort(all.begin(), all.end(),
                         [](Breakable* a, Breakable* b) { return Depth(&a->object()) > Depth(&b->object()); });
        int n = 0;
        for (Breakable* b : all)
            if (!b->crumbled) {
                b->KillSelf();
                ++n;
            }
        return n;
    }
    // A knock of exactly the knock-down threshold on each person's chest, from the front.
    void KnockEveryoneDown() {
        for (Character* c : Character::All()) {
            eng::Object* chest = c->armatureRoot;
            for (eng::Object* b : c->bones)
                if (b->name == "Chest") chest = b;
            c->CheckDamage(glm::vec3(0, 0, c->maxThreshold / 20.0f), chest->Get<eng::RigidBody>(),
                           chest->Position() + glm::vec3(0, 0, -0.3f));
        }
    }
    // The people and the hats held to their heads.
    void RemoveEveryone() {
        std::vector<Character*> people = Character::All();
        std::vector<eng::FixedJoint*> joints;
        engine->GetScene().FindAll(joints, true);
        for (Character* c : people) {
            eng::RigidBody* head = c->headTransform ? c->headTransform->Get<eng::RigidBody>() : nullptr;
            for (eng::FixedJoint* j : joints)
                if (head && j->connectedBody == head) engine->GetScene().Destroy(&j->object());
            engine->GetScene().Destroy(&c->object());
        }
    }
    int People() const { return int(Character::All().size()); }
    int Bodies() const { return physics->BodyCount(); }

private:
    std::unique_ptr<eng::PhysicsWorld> physics;
    std::unique_ptr<eng::Renderer> renderer;
    std::unique_ptr<eng::Engine> engine;
};

struct Result {
    std::vector<double> frameMs;
    int people = 0;
    int bodies = 0;
};

Result RunCase(int level, Case c) {
    Result r;
    Game game(level);
    for (int i = 0; i < SettleFrames; ++i) game.Frame();
    r.people = game.People();
    if (c == Case::SmashedDown)
        for (int round = 0; round < 16 && game.BreakEverything() > 0; ++round) game.Frame();
    if (c == Case::SmashedDown || c == Case::WholeDown) game.KnockEveryoneDown();
    if (c == Case::WholeNobody) game.RemoveEveryone();
    game.Frame();
    r.bodies = game.Bodies();
    for (int i = 0; i < MeasuredFrames; ++i) r.frameMs.push_back(game.Frame());
    return r;
}

Result RunRepeated(int level, Case c, int repeats) {
    Result best = RunCase(level, c);
    for (int k = 1; k < repeats; ++k) {
        const Result r = RunCase(level, c);
        for (size_t i = 0; i < best.frameMs.size() && i < r.frameMs.size(); ++i)
            best.frameMs[i] = std::min(best.frameMs[i], r.frameMs[i]);
    }
    return best;
}

void BM_People(benchmark::State& state) {
    const int level = int(state.range(0));
    const char* env = std::getenv("SH_BENCH_REPEATS");
    const int repeats = env && *env ? std::max(1, std::atoi(env)) : 3;
    for (auto _ : state) {
        Result res[4];
        for (int c = 0; c < 4; ++c) res[c] = RunRepeated(level, Case(c), repeats);
        const double standing = Percentile(res[int(Case::WholeStanding)].frameMs, 0.5);
        const double down = Percentile(res[int(Case::WholeDown)].frameMs, 0.5);
        const double nobody = Percentile(res[int(Case::WholeNobody)].frameMs, 0.5);
        const int n = std::max(1, res[0].people);
        std::printf("\nlevel %d, %d people, %d repeats (frame = physics + game logic + animation, 1/60 s)\n", level,
                    res[0].people, repeats);
        std::printf("%-16s %8s %8s %8s %8s %7s\n", "case", "median", "p95", "max", "bodies", "goal");
        for (int c = 0; c < 4; ++c) {
            const Result& r = res[c];
            const double p95 = Percentile(r.frameMs, 0.95);
            std::printf("%-16s %8.3f %8.3f %8.3f %8d %7s\n", CaseName(Case(c)), Percentile(r.frameMs, 0.5), p95,
                        Percentile(r.frameMs, 1.0), r.bodies,
                        Case(c) == Case::SmashedDown ? (p95 <= GoalP95Ms ? "met" : "MISSED") : "");
        }
        std::printf("per standing person %.3f ms, per ragdoll %.3f ms (median frames, over %d people)\n",
                    (standing - nobody) / n, (down - nobody) / n, n);
        state.counters["smashed_down_p95_ms"] = Percentile(res[0].frameMs, 0.95);
        state.counters["per_standing_ms"] = (standing - nobody) / n;
        state.counters["per_ragdoll_ms"] = (down - nobody) / n;
    }
}
BENCHMARK(BM_People)->Arg(14)->Arg(19)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    eng::Assets::SetRoot(std::string(SH_SOURCE_DIR) + "/assets");
    eng::Input::SetScreenSize(glm::vec2(1080.0f, 1920.0f));
    eng::Haptics::Init();
    eng::RegisterEngine();
    RegisterGameComponents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
