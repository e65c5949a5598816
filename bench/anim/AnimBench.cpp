// Cost of animating people: every person is the generated body (17 bones) with an Animator
// playing one of the five action controllers; one frame evaluates every animator (state
// machine, clip sampling, cross-fades, writing the bone poses). Reported per person.
//   build/release/bench/anim/bench_anim
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/assets/Asset.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RegisterEngine.h"
#include "engine/scene/Template.h"

using namespace eng;

namespace {
const char* kControllers[] = {"breakdancing", "sillydancing", "sitting", "lookingaround", "sleeping"};

struct People {
    Engine engine;
    std::vector<Animator*> animators;
    explicit People(int count) {
        static bool registered = [] {
            Assets::SetRoot(std::string(SH_SOURCE_DIR) + "/assets");
            RegisterEngine();
            return true;
        }();
        (void)registered;
        Scene& scene = engine.GetScene();
        const Template& body = *Assets::Get<Template>("meshes/people/body.gltf");
        for (int i = 0; i < count; ++i) {
            Object* root = scene.Create("Person" + std::to_string(i));
            root->SetPosition({float(i % 10), 0.0f, float(i / 10)});
            scene.Instantiate(body, root);
            Animator* a = root->Add<Animator>();
            a->skeleton = Assets::Get<Skeleton>("meshes/people/body.gltf");
            a->SetController(std::string("anim/people/") + kControllers[i % 5]);
            animators.push_back(a);
        }
        // Spread the people over their clips.
        for (int f = 0; f < 37; ++f) Animator::UpdateAll(scene, 1 / 60.0f);
    }
};

// Steady playing, with a move switch every few seconds as the game does.
void BM_AnimatePeople(benchmark::State& state) {
    People people(int(state.range(0)));
    Scene& scene = people.engine.GetScene();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 240 == 0)
            for (Animator* a : people.animators) a->SetTrigger("SwitchBasicMove");
        Animator::UpdateAll(scene, 1 / 60.0f);
    }
    // Seconds of one frame's evaluation per person.
    state.counters["per_person"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatePeople)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

// The heaviest moment: everyone knocked down at once (a cross-fade into Fall for all).
void BM_AnimatePeopleKnockedDown(benchmark::State& state) {
    People people(int(state.range(0)));
    Scene& scene = people.engine.GetScene();
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 8 == 0)
            for (Animator* a : people.animators) a->SetTrigger("Down");
        Animator::UpdateAll(scene, 1 / 60.0f);
    }
    // Seconds of one frame's evaluation per person.
    state.counters["per_person"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatePeopleKnockedDown)->Arg(10)->Unit(benchmark::kMicrosecond);

// What the renderer adds per skinned person: the 17 joint matrices from the posed bones.
void BM_JointMatrices(benchmark::State& state) {
    People people(10);
    Scene& scene = people.engine.GetScene();
    std::vector<SkinnedMeshRenderer*> skins;
    scene.FindAll(skins, true);
    for (auto _ : state) {
        Animator::UpdateAll(scene, 1 / 60.0f);
        for (SkinnedMeshRenderer* s : skins) benchmark::DoNotOptimize(s->JointMatrices().data());
    }
    state.counters["per_person"] = benchmark::Counter(
        double(skins.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_JointMatrices)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
