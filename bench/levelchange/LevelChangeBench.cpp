// The level change as a player waits through it: the screen is black from the end of the fade
// until the next level's first frame has run (the frame after which a tap is taken). Between
// the two lie the save (written and synced), the scene reload (every object of the level
// destroyed, the scene and the canvas instantiated again), the start-up of the new level
// (registry, save read back, the room built for the new level number) and that first frame
// (first-frame steps of everything in the room, the frame's updates, physics).
//
// The game scene is loaded headless (null renderer, assets from the repository); the real
// LoadNewLevel runs with the interstitial turn not due. Each change is timed with the parts the
// trace marks: the save written, the new scene's start-up reached, its room built.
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
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/files/DataFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RegisterEngine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/core/GameComponents.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/ui/InGameUI.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr float FrameDt = 1.0f / 60.0f;
constexpr double GoalMs = 150.0;

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

struct Marks {
    Clock::time_point saved, started, built;
    bool haveSaved = false, haveStarted = false, haveBuilt = false;
};

void listen(void* user, const nlohmann::json& e) {
    auto* m = static_cast<Marks*>(user);
    const std::string ev = e.value("ev", "");
    const auto now = Clock::now();
    if (ev == "save_written" && !m->haveSaved) m->saved = now, m->haveSaved = true;
    if (ev == "scene_loaded" && !m->haveStarted) m->started = now, m->haveStarted = true;
    if (ev == "room_built" && !m->haveBuilt) m->built = now, m->haveBuilt = true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : fallback;
}
}  // namespace

int main() {
    eng::Assets::SetRoot(std::string(SH_SOURCE_DIR) + "/assets");
    eng::RegisterEngine();
    RegisterGameComponents();
    std::filesystem::remove_all(SH_BENCH_DATA_DIR);
    std::filesystem::create_directories(SH_BENCH_DATA_DIR);
    eng::SetDataFolderOverride(SH_BENCH_DATA_DIR);
    eng::Random::Seed(5);
    const int firstLevel = envInt("SH_BENCH_LEVEL", 10);
    const int changes = envInt("SH_BENCH_CHANGES", 10);
    GameLogic::levelOverride = firstLevel;

    eng::PhysicsWorld physics;
    eng::PhysicsWorld::SetCurrent(&physics);
    physics.LoadLayerMatrixAsset("data/layers.json");
    eng::Renderer renderer(eng::RendererConfig{.null = true});
    auto engine = std::make_unique<eng::Engine>();
    engine->systems.physics = [&](float dt) { physics.Simulate(dt); };
    engine->systems.render = [&] { renderer.Render(engine->GetScene(), 1080, 1920); };
    engine->LoadScene("game");
    for (int i = 0; i < 90; ++i) engine->RunFrame(FrameDt);

    std::vector<double> total, save, reload, startup, firstFrame;
    std::printf("level change: end of the fade to the first interactive frame of the next level\n");
    std::printf("%8s %9s %9s %10s %10s %12s\n", "from", "total ms", "save", "unload+", "startup+", "first frame");
    std::printf("%8s %9s %9s %10s %10s %12s\n", "", "", "", "instantiate", "room", "");
    for (int c = 0; c < changes; ++c) {
        GameLogic* logic = S::GameLogic();
        InGameUI* ui = S::InGameUI();
        const int from = logic->saveData.level;
        // The interstitial is not due: the change is the game's own work only.
        logic->saveData.interstitialCounter = 0.0f;
        logic->LoadNewLevel();
        // Until the fade to black has finished: its last frame leaves the darkener opaque.
        for (int i = 0; i < 600 && !(ui->sceneDarkener && ui->sceneDarkener->color.a >= 1.0f); ++i)
            engine->RunFrame(FrameDt);
        Marks marks;
        eng::Trace::SetListener(&listen, &marks);
        const auto t0 = Clock::now();
        // The fade's sequence ends in the next frame and the change goes on at once: the save,
        // the reload at the frame's end.
        while (S::GameLogic() && S::GameLogic()->saveData.level == from) engine->RunFrame(FrameDt);
        const auto loaded = Clock::now();
        engine->RunFrame(FrameDt);  // the new level's first frame
        const auto t1 = Clock::now();
        eng::Trace::SetListener(nullptr, nullptr);
        const double s = marks.haveSaved ? ms(t0, marks.saved) : 0.0;
        const double r = marks.haveStarted ? ms(marks.haveSaved ? marks.saved : t0, marks.started) : 0.0;
        const double u = marks.haveStarted ? ms(marks.started, loaded) : 0.0;
        const double f = ms(loaded, t1);
        total.push_back(ms(t0, t1));
        save.push_back(s);
        reload.push_back(r);
        startup.push_back(u);
        firstFrame.push_back(f);
        std::printf("%8d %9.1f %9.1f %10.1f %10.1f %12.1f\n", from + 1, total.back(), s, r, u, f);
        // Let the new level come to rest before it is left again.
        for (int i = 0; i < 60; ++i) engine->RunFrame(FrameDt);
    }
    std::printf("median   %9.1f %9.1f %10.1f %10.1f %12.1f   (goal <= %.0f ms)\n", median(total), median(save),
                median(reload), median(startup), median(firstFrame), GoalMs);
    engine.reset();
    eng::PhysicsWorld::SetCurrent(nullptr);
    return 0;
}
