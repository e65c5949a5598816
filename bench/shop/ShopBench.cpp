// What the shop costs: opening it (tap to the first frame of the full page) and drawing an open
// page of cards, with the draw calls of the 3D room behind it, of the card models and of the UI.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/assets/Asset.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/render/ModelViews.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RegisterEngine.h"
#include "engine/ui/UIRenderer.h"
#include "game/core/GameComponents.h"
#include "game/core/S.h"
#include "game/core/SaveFile.h"
#include "game/shop/SkinShop.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr float kFrame = 1.0f / 60.0f;

// The game scene with a window, a renderer and the UI overlay, the way the app runs it.
struct Game {
    std::unique_ptr<eng::Window> window;
    eng::PhysicsWorld physics;
    std::unique_ptr<eng::Renderer> renderer;
    eng::UIRenderer ui;
    eng::Engine engine;
    int uiDrawCalls = 0;

    Game() {
        eng::WindowConfig c;
        c.width = kWidth;
        c.height = kHeight;
        c.vsync = false;
        c.maxFps = 0;
        c.highDpi = false;
        window = std::make_unique<eng::Window>(c);
        eng::Assets::SetRoot(std::string(SH_SOURCE_DIR) + "/assets");
        eng::RegisterEngine();
        RegisterGameComponents();
        eng::PhysicsWorld::SetCurrent(&physics);
        if (eng::Assets::Exists("data/layers.json")) physics.LoadLayerMatrixAsset("data/layers.json");
        const std::string data = SH_BENCH_DATA_DIR;
        std::filesystem::create_directories(data);
        SetDataFolderOverride(data);
        SaveData d = FirstLaunchSaveData();
        d.level = 10;
        d.coins = 5000;
        WriteSave(SaveFilePath(data), d);
        renderer = std::make_unique<eng::Renderer>();
        renderer->AddOverlay([this](int w, int h) {
            ui.Draw(engine.GetScene(), w, h);
            uiDrawCalls = ui.LastDrawCalls();
        });
        engine.systems.physics = [this](float dt) { physics.Simulate(dt); };
        engine.systems.render = [this] { renderer->Render(engine.GetScene(), kWidth, kHeight); };
        engine.LoadScene("game");
        for (int i = 0; i < 90; ++i) engine.RunFrame(kFrame);  // past the scene-start fade
    }
    void frame() {
        engine.RunFrame(kFrame);
        glFinish();
    }
    SkinShop* shop() const { return S::SkinShop(); }
    void close() {
        shop()->CloseShop();
        for (int i = 0; i < 30 && shop()->IsOpen(); ++i) frame();
    }
};

Game& game() {
    static Game g;
    return g;
}

void report(benchmark::State& state, const Game& g) {
    const eng::RenderStats& s = g.renderer->Stats();
    state.counters["draw_calls_3d"] = s.drawCalls - s.modelViewDrawCalls;
    state.counters["draw_calls_models"] = s.modelViewDrawCalls;
    state.counters["draw_calls_ui"] = g.uiDrawCalls;
    state.counters["draw_calls_total"] = s.drawCalls + g.uiDrawCalls;
    state.counters["tiles_drawn"] = s.modelViewsDrawn;
}

// Tap to the first frame of the full page. Cold: every card model is drawn into its tile in that
// frame, as on the first open of a level; warm: the tiles are kept, as on every later open.
void BM_OpenShop(benchmark::State& state) {
    Game& g = game();
    const bool cold = state.range(0) != 0;
    const bool weapons = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (g.shop()->IsOpen()) g.close();
        if (cold)
            for (eng::ModelView* v : eng::ModelViews::All()) v->drawn = false;
        state.ResumeTiming();
        if (weapons) g.shop()->OpenWeaponShop();
        else g.shop()->OpenCharacterShop();
        g.frame();
        state.PauseTiming();
        report(state, g);
        g.close();
        state.ResumeTiming();
    }
}
// Arguments: cold, weapon shop.
BENCHMARK(BM_OpenShop)->Args({1, 1})->Args({0, 1})->Args({1, 0})->Args({0, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

// An open page: the room behind the backdrop, the card grid, the turning preview, the UI.
void BM_ShopPageFrame(benchmark::State& state) {
    Game& g = game();
    const bool weapons = state.range(0) != 0;
    if (g.shop()->IsOpen()) g.close();
    if (weapons) g.shop()->OpenWeaponShop();
    else g.shop()->OpenCharacterShop();
    for (int i = 0; i < 30; ++i) g.frame();
    for (auto _ : state) g.frame();
    report(state, g);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    g.close();
}
BENCHMARK(BM_ShopPageFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
