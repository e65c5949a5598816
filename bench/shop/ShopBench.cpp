// What the shop costs: opening it (every frame from the tap until the page is complete: the panel
// grown and every card's model drawn into the atlas) and drawing an open page of cards, with the
// draw calls of the 3D room behind it, of the card models and of the UI.
#include <benchmark/benchmark.h>

#include <algorithm>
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
        startLevel();
    }
    // A fresh level: the scene loaded again (new cards, whose tiles were never drawn) and the
    // lobby left idle past the scene-start fade, as before a player's first tap.
    void startLevel() {
        engine.LoadScene("game");
        for (int i = 0; i < 90; ++i) frame();
    }
    // One frame, its milliseconds (the GPU's work finished).
    double frame() {
        const auto start = std::chrono::steady_clock::now();
        engine.RunFrame(kFrame);
        glFinish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    int drawCalls() const { return renderer->Stats().drawCalls + uiDrawCalls; }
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

// The frames of an open, from the tap until the page is complete (the panel grown, 0.2 s, and no
// card waiting for its tile). The time is the worst frame's; the counters are the worst frame's
// draw calls (all of it: 3D room, card models, UI), the frames until the page was complete and the
// tiles drawn over them. Ways to open:
//   first    the first open of a level: the scene freshly loaded, the lobby idle for 1.5 s;
//   cold     every tile forgotten right before the tap: a page of cards none of which is drawn;
//   warm     the tiles kept from the last open, as on every later open of the level.
enum Way { First = 0, Cold = 1, Warm = 2 };
void BM_OpenShop(benchmark::State& state) {
    Game& g = game();
    const Way way = Way(state.range(0));
    const bool weapons = state.range(1) != 0;
    int worstDraws = 0, tilesComplete = 0, tiles = 0;
    for (auto _ : state) {
        if (g.shop()->IsOpen()) g.close();
        if (way == First) g.startLevel();
        if (way == Cold)
            for (eng::ModelView* v : eng::ModelViews::All()) v->drawn = false;
        if (weapons) g.shop()->OpenWeaponShop();
        else g.shop()->OpenCharacterShop();
        double worst = 0.0;
        int frames = 0;
        tiles = 0;
        worstDraws = 0;
        tilesComplete = 0;
        constexpr int GrowFrames = 12;
        constexpr int MaxFrames = 120;
        do {
            worst = std::max(worst, g.frame());
            ++frames;
            worstDraws = std::max(worstDraws, g.drawCalls());
            tiles += g.renderer->Stats().modelViewsDrawn;
            if (!tilesComplete && g.renderer->Stats().modelViewsWaiting == 0) tilesComplete = frames;
        } while (frames < MaxFrames && (frames < GrowFrames || !tilesComplete));
        state.SetIterationTime(worst / 1000.0);
        g.close();
    }
    // Of the last open.
    state.counters["worst_frame_draw_calls"] = worstDraws;
    state.counters["frame_cards_complete"] = tilesComplete;
    state.counters["tiles_drawn_in_open"] = tiles;
}
// Arguments: the way to open, weapon shop.
BENCHMARK(BM_OpenShop)
    ->ArgNames({"way", "weapons"})
    ->Args({First, 1})
    ->Args({Cold, 1})
    ->Args({Warm, 1})
    ->Args({First, 0})
    ->Args({Cold, 0})
    ->Args({Warm, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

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
