// Frame time and draw calls of a smashed room at the phone's 720x1280, on whatever GL ES 3
// driver runs it (Mesa's llvmpipe under SDL_VIDEODRIVER=offscreen here).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "BenchRoom.h"
#include "engine/assets/Asset.h"
#include "engine/platform/Window.h"
#include "engine/render/BatchBuilder.h"
#include "engine/render/Gl.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

eng::Window& window() {
    static std::unique_ptr<eng::Window> w = [] {
        eng::WindowConfig c;
        c.width = kWidth;
        c.height = kHeight;
        c.vsync = false;
        c.maxFps = 0;
        c.highDpi = false;
        const char* msaa = std::getenv("SH_BENCH_MSAA");
        c.msaaSamples = msaa ? std::atoi(msaa) : 4;
        return std::make_unique<eng::Window>(c);
    }();
    return *w;
}

// One whole frame: gathering, batching, shadow map, scene, outlines, particles; glFinish so
// the driver's rasterisation is inside the measured time.
void BM_RoomFrame(benchmark::State& state) {
    window();
    eng::Renderer renderer;
    eng::Scene scene;
    bench_render::BuildRoom(scene, int(state.range(0)));
    const bool moving = state.range(1) != 0;
    std::vector<eng::MeshRenderer*> renderers;
    scene.FindAll(renderers);
    // Shards too small to throw a visible shadow can be left out of the shadow map.
    if (state.range(2) == 0)
        for (eng::MeshRenderer* r : renderers)
            if (r->object().name == "Shard") r->castShadows = false;
    for (auto _ : state) {
        if (moving)
            // Shards tumbling: every pose changes every frame.
            for (eng::MeshRenderer* r : renderers)
                if (r->object().name == "Shard") r->object().Translate({0.0f, 0.0f, 1e-4f});
        renderer.Render(scene, kWidth, kHeight);
        glFinish();
    }
    const eng::RenderStats& s = renderer.Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_draws"] = s.shadowDrawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["renderers"] = s.renderers;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    if (const char* shot = std::getenv("SH_BENCH_SCREENSHOT"); shot && state.range(0) == 2000 && !moving) {
        renderer.Render(scene, kWidth, kHeight);
        renderer.Screenshot(shot);
    }
}
// Arguments: shards, shards moving every frame, shards casting shadows.
BENCHMARK(BM_RoomFrame)
    ->Args({0, 0, 1})
    ->Args({2000, 0, 1})
    ->Args({2000, 1, 1})
    ->Args({2000, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The CPU part of batching alone: 2,000 shards moved to world space and merged.
void BM_BatchShards(benchmark::State& state) {
    eng::Scene scene;
    bench_render::BuildRoom(scene, 2000);
    std::vector<eng::MeshRenderer*> renderers;
    scene.FindAll(renderers);
    std::vector<eng::BatchItem> items;
    for (eng::MeshRenderer* r : renderers)
        if (r->object().name == "Shard") items.push_back({r->mesh, r->object().WorldMatrix(), glm::vec4(1), glm::vec4(0), true});
    eng::BatchBuilder b;
    for (auto _ : state) {
        b.Clear();
        b.Add(items);
        benchmark::DoNotOptimize(b.Vertices().data());
    }
    state.counters["vertices"] = double(b.Vertices().size());
}
BENCHMARK(BM_BatchShards)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Headless by default: the offscreen driver needs no display.
    setenv("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "offscreen", 1);
    eng::Assets::SetRoot(std::string(SH_SOURCE_DIR) + "/assets");
    eng::RegisterSceneAssets();
    eng::RegisterRenderComponents();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        window();
    } catch (const eng::PlatformError& e) {
        std::fprintf(stderr, "bench_render: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
