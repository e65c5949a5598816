// The heaviest moment of a real level: the game scene is loaded headless (null renderer, assets
// from the repository) for a few real rooms with a fixed seed, left to settle for a second, and
// then every breakable in it is broken at once (KillSelf, round after round until nothing whole is
// left, scenery of kind Room and Outside included). The frames that follow, with all the shards
// loose, are timed one by one, the break frames themselves included (the breaking and the frame
// after it, as a hit breaks inside a frame): the whole frame as the game runs it
// (Engine::RunFrame: physics and game logic) and its physics part.
//
// A hash of every loose shard's final place, bit for bit, is printed per room: two builds that
// end with the same hashes played the smash out the same way. The smash is traced (to count its
// explosions), as a headless run with --trace is; SH_BENCH_TRACE=0 leaves the trace off during it,
// as a player's game has it.
//
// Each room runs several times in the same process, a fresh game and physics world each time:
//   Game            the game's own rules: the layer matrix of data/layers.json (shards pass
//                   through each other), the shards' rolling and spinning friction, the world's
//                   sleep thresholds (which are Bullet's own: 0.8 m/s, 1 rad/s);
//   BulletDefaults  what Bullet does out of the box: every layer collides with every other, no
//                   rolling or spinning friction anywhere, Bullet's default sleep thresholds;
// and, unless SH_BENCH_LEVERS=0, levers on top of the game's rules, set from here to see what
// they would buy or what a feature costs: a shorter time at rest before bodies sleep, fewer
// solver iterations, loose shards not swept, the room without its people.
// The goals to compare against: a p95 frame of at most 4 ms on one core, and a worst frame (the
// break frame, as a rule) of at most 8 ms in the heaviest room. Rooms: SH_BENCH_ROOMS (0-based
// levels, default 9,10,11,12,14,19), each with the seeds 1..SH_BENCH_SEEDS (default 2).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/files/DataFolder.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WorldImpl.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Window.h"
#include "engine/runtime/RegisterEngine.h"
#include "engine/ui/UIRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/GameComponents.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/characters/Character.h"
#include "game/destruction/Breakable.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr float FrameDt = 1.0f / 60.0f;
constexpr int SettleFrames = 60;      // 1 s for the room to come to rest before the smash
constexpr int MaxBreakRounds = 16;    // breaking may reveal more breakables; give up after this many
constexpr double GoalP95Ms = 4.0;
constexpr double GoalWorstMs = 8.0;
// Bullet's own sleep thresholds (btRigidBodyConstructionInfo).
constexpr float BulletSleepLinear = 0.8f;
constexpr float BulletSleepAngular = 1.0f;
// Awake bodies are reported at these seconds after the smash.
const double AwakeSampleSeconds[] = {0.0, 0.5, 1.0, 2.0, 3.0, 4.0, 5.0};

// The physics rules of one run. The first two are the comparison; the others are levers tried on
// top of the game's rules (set from here, for measuring only; the game does not use them).
enum class Rules {
    Game,
    BulletDefaults,
    LeverSleepAfterHalfSecond,  // bodies fall asleep after 0.5 s at rest instead of Bullet's 2 s
    LeverSolver4Iterations,     // 4 solver iterations per step instead of Bullet's 10
    LeverNoSweep,               // loose shards not swept (no continuous collision detection)
    LeverNoPeople,              // the room's people taken out before the smash
};
const char* RulesName(Rules r) {
    switch (r) {
        case Rules::Game: return "Game";
        case Rules::BulletDefaults: return "BulletDefaults";
        case Rules::LeverSleepAfterHalfSecond: return "Game+Sleep0.5s";
        case Rules::LeverSolver4Iterations: return "Game+Solver4";
        case Rules::LeverNoSweep: return "Game-Sweep";
        case Rules::LeverNoPeople: return "Game-People";
    }
    return "?";
}
bool UsesGameRules(Rules r) { return r != Rules::BulletDefaults; }
// Bullet's time at rest before a body may sleep (gDeactivationTime), as it comes.
constexpr float BulletDeactivationSeconds = 2.0f;

struct Room {
    int level = 0;  // 0-based, as --level
    uint64_t seed = 1;
};

struct Result {
    std::string room;                    // kind and layout, from the room_built trace event
    std::vector<double> frameMs;         // whole frames from the break frame on, every repeat one after the other
    std::vector<double> breakMs;         // the break frames (the KillSelf calls and the frame after them), every repeat
    std::vector<double> physicsMs;       // their physics part
    std::vector<int> awake;              // awake bodies after each frame
    std::vector<int> loose;              // active loose shards after each frame
    std::map<std::string, int> brokenByKind;
    int broken = 0;
    int rounds = 0;
    int wholeLeft = 0;                   // breakables still whole at the end of the breaking (any state)
    int bodies = 0;                      // bodies in the world when the timing starts
    std::vector<int> manifolds;          // Bullet's contact manifolds after each frame
    // The smash itself, not in frameMs: the KillSelf calls of all rounds and the frames after them
    // (a break that sets off an explosion queries the world, which takes the new shards in there).
    double smashMs = 0.0;
    int explosions = 0;                  // explosion trace events during the smash
    uint64_t positionHash = 1469598103934665603ull;  // of every loose shard's final position, bit for bit
    // Over the repeats of the same run:
    int repeats = 1;
    bool identical = true;               // every repeat ended with the same shards in the same places
    double lowestRepeatP95 = 0.0, highestRepeatP95 = 0.0;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

std::vector<Room> RoomsFromEnv() {
    std::vector<Room> rooms;
    const char* v = std::getenv("SH_BENCH_ROOMS");
    std::stringstream list(v && *v ? v : "9,10,11,12,14,19");
    const int seeds = std::max(1, EnvInt("SH_BENCH_SEEDS", 2));
    for (std::string item; std::getline(list, item, ',');)
        if (!item.empty())
            for (int seed = 1; seed <= seeds; ++seed) rooms.push_back(Room{std::atoi(item.c_str()), uint64_t(seed)});
    return rooms;
}

int Depth(const eng::Object* o) {
    int d = 0;
    for (; o; o = o->Parent()) ++d;
    return d;
}

void ListenForRoom(void* user, const nlohmann::json& event) {
    if (event.value("ev", "") != "room_built") return;
    auto* room = static_cast<std::string*>(user);
    if (!room->empty()) *room += " + ";
    *room += event.value("kind", "?") + " " + event.value("layout", "?");
}

void CountExplosions(void* user, const nlohmann::json& event) {
    if (event.value("ev", "") == "explosion") *static_cast<int*>(user) += 1;
}

// One real game, as the app wires it headless, in a world of its own.
class Game {
public:
    Game(const Room& room, Rules rules, std::string& roomName, bool draw = false) : rules(rules) {
        // A fresh save every time, so every run starts from the same record.
        std::filesystem::remove_all(SH_BENCH_DATA_DIR);
        std::filesystem::create_directories(SH_BENCH_DATA_DIR);
        eng::SetDataFolderOverride(SH_BENCH_DATA_DIR);
        eng::Random::Seed(room.seed);
        eng::Time::time = eng::Time::unscaledTime = eng::Time::sceneStartTime = 0.0;
        eng::Time::frameCount = 0;
        GameLogic::levelOverride = room.level;

        physics = std::make_unique<eng::PhysicsWorld>();
        eng::PhysicsWorld::SetCurrent(physics.get());
        if (UsesGameRules(rules)) physics->LoadLayerMatrixAsset("data/layers.json");
        else physics->SetDefaultSleepThresholds(BulletSleepLinear, BulletSleepAngular);
        gDeactivationTime = rules == Rules::LeverSleepAfterHalfSecond ? 0.5f : BulletDeactivationSeconds;
        if (rules == Rules::LeverSolver4Iterations) physics->Impl().Bullet().getSolverInfo().m_numIterations = 4;

        renderer = std::make_unique<eng::Renderer>(eng::RendererConfig{.null = !draw});
        engine = std::make_unique<eng::Engine>();
        engine->systems.physics = [this](float dt) {
            const auto start = Clock::now();
            physics->Simulate(dt);
            lastPhysicsMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        };
        if (draw) {
            renderer->AddOverlay([this](int w, int h) {
                ui.Draw(engine->GetScene(), w, h);
                uiDraws = ui.LastDrawCalls();
            });
            engine->systems.render = [this] { renderer->Render(engine->GetScene(), 720, 1280); };
        } else {
            engine->systems.render = [this] { renderer->Render(engine->GetScene(), 1080, 1920); };
        }

        eng::Trace::SetListener(&ListenForRoom, &roomName);
        engine->LoadScene("game");
        eng::Trace::SetListener(nullptr, nullptr);
        if (!draw) DecodeTexturesAsDrawingWould();
        if (rules == Rules::LeverNoPeople) {
            std::vector<Character*> people;
            engine->GetScene().FindAll(people);
            for (Character* c : people) c->object().SetActive(false);
        }
    }

    ~Game() {
        // The scene's bodies leave the world before the world goes.
        engine.reset();
        eng::PhysicsWorld::SetCurrent(nullptr);
        physics.reset();
        gDeactivationTime = BulletDeactivationSeconds;
    }

    // Runs one frame and returns its length in milliseconds.
    double Frame() {
        const auto start = Clock::now();
        engine->RunFrame(FrameDt);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    // Every whole breakable that is in the room now, deepest in the hierarchy first (an object
    // broken after its parent would be hidden with it). Found before the break frame's clock
    // starts: a real break does not search the scene.
    std::vector<Breakable*> Breakables() const {
        std::vector<Breakable*> all;
        engine->GetScene().FindAll(all);
        std::stable_sort(all.begin(), all.end(),
                         [](Breakable* a, Breakable* b) { return Depth(&a->object()) > Depth(&b->object()); });
        return all;
    }

    // Breaks them all. Returns how many broke.
    int BreakEverything(Result& r) { return Break(Breakables(), r); }
    int Break(const std::vector<Breakable*>& all, Result& r) {
        int count = 0;
        for (Breakable* b : all) {
            // One break can break others (a super bomb's explosion, a collapsing group).
            if (b->crumbled) continue;
            r.brokenByKind[eng::EnumName(b->Kind())] += 1;
            b->KillSelf();
            ++count;
        }
        if (!UsesGameRules(rules)) UseBulletDefaults();
        if (rules == Rules::LeverNoSweep) UnsweptShards();
        return count;
    }

    // Breakables not broken, whether in the room or hidden.
    int WholeLeft() const {
        std::vector<Breakable*> all;
        engine->GetScene().FindAll(all, true);
        return int(std::count_if(all.begin(), all.end(), [](Breakable* b) { return !b->crumbled; }));
    }

    uint64_t HashLooseShards() const {
        uint64_t hash = 1469598103934665603ull;
        eng::Object* holder = S::ShardParent();
        if (!holder) return hash;
        for (eng::Object* shard : holder->Children()) {
            const glm::vec3 p = shard->Position();
            for (float f : {p.x, p.y, p.z, shard->ActiveSelf() ? 1.0f : 0.0f}) {
                uint32_t bits = 0;
                std::memcpy(&bits, &f, sizeof bits);
                hash = (hash ^ bits) * 1099511628211ull;
            }
        }
        return hash;
    }

    int LooseShards() const {
        eng::Object* holder = S::ShardParent();
        if (!holder) return 0;
        int n = 0;
        for (eng::Object* shard : holder->Children()) n += shard->ActiveSelf() ? 1 : 0;
        return n;
    }

    eng::PhysicsWorld& World() { return *physics; }
    double LastPhysicsMs() const { return lastPhysicsMs; }
    const eng::RenderStats& RenderStats() const { return renderer->Stats(); }
    int UiDraws() const { return uiDraws; }
    // Particle systems with live particles: the draws a renderer with one draw per system makes.
    int SystemsWithParticles() const {
        std::vector<eng::ParticleSystem*> all;
        engine->GetScene().FindAll(all);
        return int(std::count_if(all.begin(), all.end(), [](eng::ParticleSystem* p) { return p->ParticleCount() > 0; }));
    }

private:
    // A game on a screen decodes every texture of the room when it first draws it, long before
    // anything breaks; the null renderer draws nothing, so the first break would decode them
    // instead (the break's colours read the textures). Decode them here, as drawing would.
    void DecodeTexturesAsDrawingWould() {
        std::vector<eng::MeshRenderer*> renderers;
        engine->GetScene().FindAll(renderers, true);
        for (eng::MeshRenderer* r : renderers)
            if (r->material)
                for (const auto& [property, texture] : r->material->Textures())
                    if (texture) texture->Pixels();
    }

    // Loose shards as they were before they were swept: no continuous collision detection.
    void UnsweptShards() {
        eng::Object* holder = S::ShardParent();
        if (!holder) return;
        for (eng::Object* shard : holder->Children())
            if (auto* body = shard->Get<eng::RigidBody>())
                if (body->Continuous()) body->SetContinuous(false);
    }

    // No rolling or spinning friction on anything (the breaking gives loose shards some) and
    // Bullet's sleep thresholds on every body.
    void UseBulletDefaults() {
        std::vector<eng::Collider*> colliders;
        engine->GetScene().FindAll(colliders, true);
        for (eng::Collider* c : colliders) {
            if (c->rollingFriction != 0.0f) c->SetRollingFriction(0.0f);
            if (c->spinningFriction != 0.0f) c->SetSpinningFriction(0.0f);
        }
        std::vector<eng::RigidBody*> bodies;
        engine->GetScene().FindAll(bodies, true);
        for (eng::RigidBody* b : bodies)
            if (b->sleepLinearThreshold != BulletSleepLinear || b->sleepAngularThreshold != BulletSleepAngular)
                b->SetSleepThresholds(BulletSleepLinear, BulletSleepAngular);
    }

    Rules rules;
    std::unique_ptr<eng::PhysicsWorld> physics;
    std::unique_ptr<eng::Renderer> renderer;
    std::unique_ptr<eng::Engine> engine;
    eng::UIRenderer ui;
    int uiDraws = 0;
    double lastPhysicsMs = 0.0;
};

// Draw calls of the second after a smash, every effect playing: the game scene drawn offscreen
// at 720x1280, the room smashed as in the timed runs, then 60 frames. Per frame: the renderer's
// draw calls, those of particles (one per material), the systems with live particles (what a
// draw per system would cost instead) and the UI's draws.
void ReportDraws(const std::vector<Room>& rooms) {
    eng::WindowConfig c;
    c.width = 720;
    c.height = 1280;
    c.vsync = false;
    c.maxFps = 0;
    c.highDpi = false;
    eng::Window window(c);
    std::printf("\nDraw calls for 1 s after the smash (720x1280 offscreen; the worst frame of each column)\n");
    std::printf("%-6s %-40s %11s %15s %17s %9s %22s\n", "lvl/sd", "room", "scene draws", "particle draws",
                "systems playing", "UI draws", "draws, one per system");
    for (const Room& room : rooms) {
        std::string name;
        Game game(room, Rules::Game, name, true);
        for (int i = 0; i < SettleFrames; ++i) game.Frame();
        Result r;
        for (int round = 0; round < MaxBreakRounds && game.BreakEverything(r) > 0; ++round) game.Frame();
        int draws = 0, particleDraws = 0, systems = 0, ui = 0, perSystem = 0;
        for (int i = 0; i < 60; ++i) {
            game.Frame();
            const eng::RenderStats& st = game.RenderStats();
            draws = std::max(draws, st.drawCalls);
            particleDraws = std::max(particleDraws, st.particleDrawCalls);
            systems = std::max(systems, game.SystemsWithParticles());
            ui = std::max(ui, game.UiDraws());
            perSystem = std::max(perSystem, st.drawCalls - st.particleDrawCalls + game.SystemsWithParticles());
        }
        std::printf("%-6s %-40s %11d %15d %17d %9d %22d\n", (std::to_string(room.level) + "/" + std::to_string(room.seed)).c_str(),
                    name.c_str(), draws, particleDraws, systems, ui, perSystem);
    }
    std::printf("(scene draws include the particle draws; the last column is what drawing every system on its own would "
                "make; goal: at most 50 scene draws)\n");
}

// SH_BENCH_PROFILE=break: under callgrind (--instr-atstart=no), only the break frames are counted;
// SH_BENCH_PROFILE=steady: only the frames after them.
const bool profileBreaks = [] {
    const char* v = std::getenv("SH_BENCH_PROFILE");
    return v && std::strcmp(v, "break") == 0;
}();
const bool profileSteady = [] {
    const char* v = std::getenv("SH_BENCH_PROFILE");
    return v && std::strcmp(v, "steady") == 0;
}();

// SH_BENCH_TRACE=0: the smash runs with the trace off (its explosions are not counted then).
const bool traceSmash = [] {
    const char* v = std::getenv("SH_BENCH_TRACE");
    return !(v && std::strcmp(v, "0") == 0);
}();

Result RunRoom(const Room& room, Rules rules, int measuredFrames) {
    Result r;
    Game game(room, rules, r.room);
    for (int i = 0; i < SettleFrames; ++i) game.Frame();

    // The smash: round after round, each followed by one frame, so that whatever a break reveals
    // has started before the next round.
    if (traceSmash) eng::Trace::SetListener(&CountExplosions, &r.explosions);
    else r.explosions = -1;
    for (r.rounds = 0; r.rounds < MaxBreakRounds; ++r.rounds) {
        const std::vector<Breakable*> targets = game.Breakables();
        if (profileBreaks) CALLGRIND_START_INSTRUMENTATION;
        const auto start = Clock::now();
        const int n = game.Break(targets, r);
        if (n == 0) {
            if (profileBreaks) CALLGRIND_STOP_INSTRUMENTATION;
            break;
        }
        r.broken += n;
        game.Frame();
        if (profileBreaks) CALLGRIND_STOP_INSTRUMENTATION;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        r.smashMs += ms;
        // A round breaks inside a frame as a hit would: the breaking and that frame are one frame.
        r.frameMs.push_back(ms);
        r.breakMs.push_back(ms);
        r.physicsMs.push_back(game.LastPhysicsMs());
    }
    eng::Trace::SetListener(nullptr, nullptr);
    r.wholeLeft = game.WholeLeft();
    r.bodies = game.World().BodyCount();

    if (profileSteady) CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < measuredFrames; ++i) {
        r.frameMs.push_back(game.Frame());
        r.physicsMs.push_back(game.LastPhysicsMs());
        r.awake.push_back(game.World().AwakeBodyCount());
        r.loose.push_back(game.LooseShards());
        r.manifolds.push_back(game.World().Impl().Bullet().getDispatcher()->getNumManifolds());
    }
    if (profileSteady) CALLGRIND_STOP_INSTRUMENTATION;
    r.positionHash = game.HashLooseShards();
    return r;
}

// The value after the frame that ends `seconds` after the smash (the first frame for 0).
int At(const std::vector<int>& perFrame, double seconds) {
    if (perFrame.empty()) return 0;
    const size_t i = std::min(perFrame.size() - 1, size_t(seconds / double(FrameDt) + 0.5));
    return perFrame[i == 0 ? 0 : i - 1];
}

int FramesOver(const std::vector<double>& ms, double limit) {
    return int(std::count_if(ms.begin(), ms.end(), [&](double x) { return x > limit; }));
}

// Keyed by 0-based level and seed.
std::map<std::pair<int, int>, std::map<Rules, Result>> results;
std::string Key(const std::pair<int, int>& k) { return std::to_string(k.first) + "/" + std::to_string(k.second); }

// The same run `repeats` times. Every frame of every repeat counts, the break frames included:
// the percentiles are over all of them, as a player would meet them. The simulation is
// deterministic (checked: the shards end in the same places bit for bit).
Result RunRepeated(const Room& room, Rules rules, int measuredFrames, int repeats) {
    Result all = RunRoom(room, rules, measuredFrames);
    all.lowestRepeatP95 = all.highestRepeatP95 = Percentile(all.frameMs, 0.95);
    for (int k = 1; k < repeats; ++k) {
        const Result r = RunRoom(room, rules, measuredFrames);
        all.identical = all.identical && r.positionHash == all.positionHash && r.awake == all.awake;
        all.frameMs.insert(all.frameMs.end(), r.frameMs.begin(), r.frameMs.end());
        all.physicsMs.insert(all.physicsMs.end(), r.physicsMs.begin(), r.physicsMs.end());
        all.breakMs.insert(all.breakMs.end(), r.breakMs.begin(), r.breakMs.end());
        all.smashMs = std::max(all.smashMs, r.smashMs);
        const double p95 = Percentile(r.frameMs, 0.95);
        all.lowestRepeatP95 = std::min(all.lowestRepeatP95, p95);
        all.highestRepeatP95 = std::max(all.highestRepeatP95, p95);
    }
    all.repeats = repeats;
    return all;
}

void BM_RoomSmash(benchmark::State& state, Room room, Rules rules, int measuredFrames, int repeats) {
    Result r;
    for (auto _ : state) {
        r = RunRepeated(room, rules, measuredFrames, repeats);
        double total = 0.0;
        for (double ms : r.frameMs) total += ms;
        state.SetIterationTime(total / 1000.0);
    }
    state.counters["median_ms"] = Percentile(r.frameMs, 0.5);
    state.counters["p95_ms"] = Percentile(r.frameMs, 0.95);
    state.counters["max_ms"] = Percentile(r.frameMs, 1.0);
    state.counters["break_max_ms"] = Percentile(r.breakMs, 1.0);
    state.counters["phys_p95_ms"] = Percentile(r.physicsMs, 0.95);
    state.counters["broken"] = r.broken;
    state.counters["shards"] = r.loose.empty() ? 0 : r.loose.front();
    state.counters["bodies"] = r.bodies;
    state.counters["awake_0s"] = At(r.awake, 0.0);
    state.counters["awake_3s"] = At(r.awake, 3.0);
    state.counters["awake_end"] = r.awake.empty() ? 0 : r.awake.back();
    state.counters["repeats_identical"] = r.identical ? 1 : 0;
    state.SetLabel(r.room);
    results[{room.level, int(room.seed)}][rules] = std::move(r);
}

void PrintReport() {
    std::printf("\nThe smash: what broke, per room (whole: breakables left unbroken, hidden ones included)\n");
    std::printf("%-6s %-15s %-40s %7s %7s %6s %7s %11s %9s %17s  %s\n", "lvl/sd", "rules", "room", "broken", "rounds",
                "whole", "bodies", "explosions", "smash", "shards at the end", "by kind");
    for (auto& [level, byRules] : results)
        for (auto& [rules, r] : byRules) {
            std::string kinds;
            for (auto& [k, n] : r.brokenByKind) kinds += k + ":" + std::to_string(n) + " ";
            const std::string explosions = r.explosions < 0 ? "(not traced)" : std::to_string(r.explosions);
            std::printf("%-6s %-15s %-40s %7d %7d %6d %7d %11s %6.1f ms  %016llx  %s\n", Key(level).c_str(),
                        RulesName(rules), r.room.c_str(), r.broken, r.rounds, r.wholeLeft, r.bodies, explosions.c_str(),
                        r.smashMs, (unsigned long long)r.positionHash, kinds.c_str());
        }
    std::printf("(broken: KillSelf calls, breaks they set off not counted; smash: the KillSelf calls and the frame after "
                "each round, slowest repeat; shards at the end: a hash of every loose shard's final place, bit for bit, "
                "to compare builds)\n");

    const int repeats = results.empty() || results.begin()->second.empty() ? 1 : results.begin()->second.begin()->second.repeats;
    std::printf("\nFrames from the break frame on (1/60 s each, Engine::RunFrame with the null renderer; every frame of "
                "%d identical repeats, the break frames included)\n", repeats);
    std::printf("%-6s %-15s %6s %7s %9s %8s %8s %9s %9s %6s %11s %15s %9s %9s\n", "lvl/sd", "rules", "frames", "shards",
                "median ms", "p95 ms", "max ms", "break max", "phys p95", ">4ms", "manifolds*", "p95 of repeats",
                "identical", "p95<=4ms");
    for (auto& [level, byRules] : results)
        for (auto& [rules, r] : byRules) {
            char spread[32];
            std::snprintf(spread, sizeof spread, "%.2f-%.2f", r.lowestRepeatP95, r.highestRepeatP95);
            std::printf("%-6s %-15s %6zu %7d %9.3f %8.3f %8.3f %9.3f %9.3f %6d %11d %15s %9s %9s\n", Key(level).c_str(),
                        RulesName(rules), r.frameMs.size(), At(r.loose, 0.0), Percentile(r.frameMs, 0.5),
                        Percentile(r.frameMs, 0.95), Percentile(r.frameMs, 1.0), Percentile(r.breakMs, 1.0),
                        Percentile(r.physicsMs, 0.95), FramesOver(r.frameMs, GoalP95Ms),
                        At(r.manifolds, 1.0), spread, r.identical ? "yes" : "NO",
                        Percentile(r.frameMs, 0.95) <= GoalP95Ms ? "yes" : "NO");
        }
    std::printf("(break max: the slowest break frame; goal: the worst frame of the heaviest room at most %.0f ms)\n",
                GoalWorstMs);
    std::printf("(shards: active loose shards after the first frame; >4ms: frames over the goal; manifolds*: Bullet's "
                "contact manifolds 1 s after the smash; p95 of repeats: lowest and highest p95 of a single repeat)\n");

    std::printf("\nAwake bodies (of all bodies in the world) and active loose shards, seconds after the smash\n");
    std::printf("%-6s %-15s", "lvl/sd", "rules");
    for (double s : AwakeSampleSeconds) std::printf(" %9.1fs", s);
    std::printf("   loose shards at the end\n");
    for (auto& [level, byRules] : results)
        for (auto& [rules, r] : byRules) {
            std::printf("%-6s %-15s", Key(level).c_str(), RulesName(rules));
            for (double s : AwakeSampleSeconds) std::printf(" %10d", At(r.awake, s));
            std::printf("   %d of %d\n", r.loose.empty() ? 0 : r.loose.back(), r.loose.empty() ? 0 : r.loose.front());
        }

    std::printf("\nAgainst the game's rules, same room, same run (other / Game)\n");
    std::printf("%-6s %-15s %9s %9s %11s\n", "lvl/sd", "rules", "median", "p95", "all frames");
    auto total = [](const std::vector<double>& v) {
        double t = 0.0;
        for (double x : v) t += x;
        return t;
    };
    auto ratio = [](double a, double b) { return b > 0.0 ? a / b : 0.0; };
    for (auto& [level, byRules] : results) {
        auto g = byRules.find(Rules::Game);
        if (g == byRules.end()) continue;
        const std::vector<double>& game = g->second.frameMs;
        for (auto& [rules, r] : byRules) {
            if (rules == Rules::Game) continue;
            std::printf("%-6s %-15s %8.2fx %8.2fx %10.2fx\n", Key(level).c_str(), RulesName(rules),
                        ratio(Percentile(r.frameMs, 0.5), Percentile(game, 0.5)),
                        ratio(Percentile(r.frameMs, 0.95), Percentile(game, 0.95)), ratio(total(r.frameMs), total(game)));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    eng::Assets::SetRoot(std::string(SH_SOURCE_DIR) + "/assets");
    eng::Input::SetScreenSize(glm::vec2(1080.0f, 1920.0f));
    // No audio device: the game runs silent without one, and a mixing thread would share the core.
    eng::Haptics::Init();
    eng::RegisterEngine();
    RegisterGameComponents();

    if (EnvInt("SH_BENCH_DRAWS", 0) != 0) {
        // Needs an offscreen GL ES context instead of the timed runs.
        setenv("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "offscreen", 1);
        ReportDraws(RoomsFromEnv());
        return 0;
    }
    const int measuredFrames = int(EnvInt("SH_BENCH_SECONDS", 5) / FrameDt + 0.5f);
    const int repeats = std::max(1, EnvInt("SH_BENCH_REPEATS", 3));
    std::vector<Rules> rulesToRun = {Rules::Game, Rules::BulletDefaults};
    if (EnvInt("SH_BENCH_LEVERS", 1) != 0)
        rulesToRun.insert(rulesToRun.end(), {Rules::LeverSleepAfterHalfSecond, Rules::LeverSolver4Iterations,
                                             Rules::LeverNoSweep, Rules::LeverNoPeople});
    for (const Room& room : RoomsFromEnv())
        for (Rules rules : rulesToRun) {
            const std::string name = "RoomSmash/level:" + std::to_string(room.level) + "/seed:" +
                                     std::to_string(room.seed) + "/" + RulesName(rules);
            benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { BM_RoomSmash(s, room, rules, measuredFrames, repeats); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintReport();
    benchmark::Shutdown();
    return 0;
}
