// The game's entry: reads the command line, picks the platform backend (a window, an offscreen
// context for screenshots, or nothing at all headless), wires the subsystems into the frame loop
// and runs it.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/Options.h"
#include "engine/assets/Asset.h"
#include "engine/audio/Audio.h"
#include "engine/core/LoadTimes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Workers.h"
#include "engine/files/DataFolder.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlatformError.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#if SH_DEV_FEATURES
#include "engine/platform/DevMenuHost.h"
#include "game/debug/DebugMenu.h"
#endif
#include "engine/runtime/Engine.h"
#include "engine/runtime/RegisterEngine.h"
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UIRenderer.h"
#include "game/core/GameComponents.h"
#include "game/core/GameLogic.h"
#include "game/debug/AutoPlay.h"
#include "game/debug/AutoPlayAds.h"
#include "game/services/quarrow/ConsentWindow.h"
#include "game/services/quarrow/PromotionWindow.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "game/shop/SkinShop.h"

namespace {

int fail(const std::string& message, int code = 2) {
    std::fprintf(stderr, "shatterhouse: %s\n", message.c_str());
    return code;
}

void registerEverything() {
    eng::RegisterEngine();
    RegisterGameComponents();
}

// Start-up time by step, reported once the first frame is done.
class StartupClock {
public:
    void Step(const char* name) {
        const auto now = std::chrono::steady_clock::now();
        steps.emplace_back(name, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    // A figure beside the steps (work done on another thread while they ran).
    void Note(const char* name, double ms) { notes.emplace_back(name, ms); }
    void Report() const {
        std::string line = "start-up:";
        double total = 0.0;
        char part[64];
        for (const auto& [name, ms] : steps) {
            std::snprintf(part, sizeof part, " %s %.1f ms,", name, ms);
            line += part;
            total += ms;
        }
        std::snprintf(part, sizeof part, " total %.1f ms", total);
        line += part;
        for (const auto& [name, ms] : notes) {
            std::snprintf(part, sizeof part, "; %s %.1f ms", name, ms);
            line += part;
        }
        // What the loading work inside those steps cost (decodes on worker threads included).
        const std::string work = eng::LoadTimes::Summary();
        if (!work.empty()) line += "; work: " + work;
        eng::Log::Info(line);
    }

private:
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    std::vector<std::pair<const char*, double>> steps;
    std::vector<std::pair<const char*, double>> notes;
};

// Loads the first scene: on a thread of its own when asked (started at once, while the caller
// opens the window and builds the renderer), else in Finish(). Finish() waits for the load and
// rethrows what it threw.
class SceneLoad {
public:
#ifdef __EMSCRIPTEN__
    static constexpr bool canOverlap = false;  // no threads in the browser build
#else
    static constexpr bool canOverlap = true;
#endif
    // `then` runs after a load that succeeded, on the same thread.
    SceneLoad(eng::Engine& engine, std::string name, bool overlap, std::function<void()> then = {})
        : engine(engine), name(std::move(name)), overlap(overlap), then(std::move(then)) {
        if (overlap) thread = std::thread([this] { load(); });
    }
    ~SceneLoad() { Wait(); }
    SceneLoad(const SceneLoad&) = delete;
    SceneLoad& operator=(const SceneLoad&) = delete;

    void Wait() {
        if (thread.joinable()) thread.join();
    }
    void Finish() {
        if (!overlap && !loaded) load();
        Wait();
        if (error) std::rethrow_exception(std::exchange(error, nullptr));
    }
    bool Overlapped() const { return overlap; }
    double Milliseconds() const { return ms; }

private:
    void load() {
        const auto start = std::chrono::steady_clock::now();
        try {
            engine.LoadScene(name);
            if (then) then();
        } catch (...) {
            error = std::current_exception();
        }
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        loaded = true;
    }

    eng::Engine& engine;
    std::string name;
    bool overlap;
    std::function<void()> then;
    std::thread thread;
    std::exception_ptr error;
    double ms = 0.0;
    bool loaded = false;
};

int run(const Options& opt) {
    StartupClock startup;
    // Templates are checked by the tests and the content tools; the game reads what it uses.
    eng::Template::checkOnLoad = false;
    if (!opt.assetsDir.empty()) eng::Assets::SetRoot(opt.assetsDir);
    if (opt.seed) eng::Random::Seed(*opt.seed);
    else eng::Random::SeedFromClock();

    if (!opt.tracePath.empty() && !eng::Trace::Open(opt.tracePath))
        return fail("cannot open trace file '" + opt.tracePath + "' for writing");

    std::unique_ptr<eng::Script> script;
    try {
        if (!opt.scriptPath.empty()) script = std::make_unique<eng::Script>(eng::Script::Load(opt.scriptPath));
    } catch (const std::exception& e) {
        return fail(e.what());
    }

    if (!opt.dataDir.empty()) eng::SetDataFolderOverride(opt.dataDir);
    eng::Log::OpenFile(eng::DataFolder() + "/shatterhouse.log");
    if (opt.level >= 0) GameLogic::levelOverride = opt.level;
    // The privacy question: the bot presses the answer asked for; with no bot, a run that cannot
    // ask anyone (headless) refuses, and a given answer is taken as it is.
    AutoPlayAds::consentAnswer = opt.consent;
    QuarrowInternal::useMediation = opt.mediationAds;
    if (!opt.autoplay && (opt.headless || !opt.consent.empty())) ConsentWindow::automaticAnswer = opt.consent == "yes";
    // The maker's promotion screen: the bot closes it with its close control; a headless run
    // without the bot has nobody to look at it, so it closes as it opens.
    PromotionWindow::closeAtOnce = opt.headless && !opt.autoplay;

    // Headless runs use no GPU at all unless a screenshot is asked for, which renders offscreen.
    const bool wantsPixels = !opt.headless || !opt.screenshotPath.empty();
    if (opt.headless) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Headless runs have nobody listening: unless a driver that keeps the sound is asked for (SDL's
    // disk driver records the mix), they open no device and mix nothing, rather than probe for a
    // sound card or mix into SDL's dummy driver on a thread of its own.
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    const bool silent = opt.headless && (!driver || !*driver || std::string(driver) == "dummy");

    startup.Step("options");
    if (silent) eng::Audio::InitSilent("headless, no sound device opened");
    else eng::Audio::Init();
    eng::Haptics::Init();
    registerEverything();
    startup.Step("audio and types");

    eng::PhysicsWorld physics;
    eng::PhysicsWorld::SetCurrent(&physics);
    try {
        if (eng::Assets::Exists("data/layers.json")) physics.LoadLayerMatrixAsset("data/layers.json");
    } catch (const std::exception& e) {
        return fail(e.what(), 1);
    }
    startup.Step("physics");
#if SH_DEV_FEATURES
    if (opt.devMenu) DebugMenu::beginOnLoad = DebugMenu::openOnLoad = true;
    DebugMenu::roomOnLoad = opt.devMenuRoom;
#endif

    // The screen the scene is laid out for while it loads: the window asked for (its drawable is
    // reported once the load is done), or the script's / a phone's screen headless.
    if (wantsPixels) eng::Input::SetScreenSize(glm::vec2(float(opt.width), float(opt.height)));
    else eng::Input::SetScreenSize(script ? script->screen : glm::vec2(1080.0f, 1920.0f));
    // With a window the scene's images decode on worker threads while it loads, so the first
    // frame only uploads them; and the scene itself loads on a thread of its own while this one
    // opens the window and builds the renderer (neither touches the other: the load makes no GL
    // call, the window and the renderer read no scene). Headless it loads here.
    // Without a picture the shop's card models wait for the shop's first open.
    SkinShop::cardModelsAhead = wantsPixels;
    // Work ahead on other threads pays only with a core to spare: on one core it would take the
    // frame thread's turns before the first frame, for pictures that frame may not show (the
    // game opens under a fade from black); there everything is done when first needed.
    const bool spareCore = eng::Workers::Cores() > 1;
    if (wantsPixels && spareCore) {
        eng::Workers::SetThreaded(true);
        eng::Texture::decodeAhead = true;
        eng::Sprite::decodeAhead = true;
    }
    eng::Engine engine;
    engine.script = script.get();
    // The interface laid out once on the loading thread as soon as the scene is in, beside the
    // window: the glyphs of the texts it shows are rasterised into the atlas and its images'
    // decodes waited for there, not in the first frame (which lays it out again as it stands then).
    const bool overlap = wantsPixels && SceneLoad::canOverlap && spareCore;
    const glm::vec2 screen(float(opt.width), float(opt.height));
    SceneLoad sceneLoad(engine, opt.sceneName, overlap, [&engine, screen, overlap] {
        if (!overlap) return;
        eng::LoadTimes::Scope timed(eng::LoadTimes::InterfaceAhead);
        eng::UIMesh mesh;
        eng::UIPainter::Paint(engine.GetScene(), screen, mesh);
    });

    std::unique_ptr<eng::Window> window;
    if (wantsPixels) {
        try {
            eng::WindowConfig wc;
            wc.width = opt.width;
            wc.height = opt.height;
            wc.fullscreen = opt.fullscreen;
            wc.reportsScreenSize = false;
            if (opt.headless) wc.vsync = false, wc.maxFps = 0;
            window = std::make_unique<eng::Window>(wc);
        } catch (const std::exception& e) {
            sceneLoad.Wait();
            return fail(std::string("cannot create the window and its OpenGL ES 3.0 context: ") + e.what(), 3);
        }
    }
    startup.Step("window");

    std::unique_ptr<eng::Renderer> renderer;
    try {
        eng::RendererConfig rc;
        rc.null = !window;
        renderer = std::make_unique<eng::Renderer>(rc);
    } catch (const std::exception& e) {
        sceneLoad.Wait();
        return fail(std::string("cannot start the renderer: ") + e.what(), 3);
    }
    startup.Step("renderer");
    try {
        sceneLoad.Finish();
    } catch (const eng::AssetError& e) {
        return fail(e.what(), 1);
    }
    if (window) window->ReportScreenSize();
    if (opt.autoplay) AutoPlay::Attach(engine);
    startup.Step("scene");
    startup.Note(sceneLoad.Overlapped() ? "scene loaded beside the window and renderer in" : "scene loaded in",
                 sceneLoad.Milliseconds());
    eng::UIRenderer uiRenderer;
    // How long the interface took to draw in the last frame (the first frame's is in the start-up line).
    double interfaceMs = 0.0;
    // Laid out before the 3D pass: a frame the interface covers opaque (the fade from black
    // as the game opens) draws no scene under it, and none is shaded under its opaque panels.
    if (window) renderer->AddOverlay(
        [&](int w, int h, std::vector<eng::FrameRect>& opaque) {
            const auto begin = std::chrono::steady_clock::now();
            const bool covers = uiRenderer.Prepare(eng::Engine::Current()->GetScene(), w, h, opaque);
            interfaceMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            return covers;
        },
        [&](int w, int h) {
            const auto begin = std::chrono::steady_clock::now();
            uiRenderer.Draw(eng::Engine::Current()->GetScene(), w, h);
            interfaceMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        });
#if SH_DEV_FEATURES
    // The developer menu, drawn over the game while the HUD's corner control has it shown.
    std::unique_ptr<eng::DevMenuHost> devMenu;
    if (window) {
        devMenu = std::make_unique<eng::DevMenuHost>(*window);
        devMenu->SetBuilder([] {
            if (DebugMenu* menu = DebugMenu::Shown()) menu->BuildPanel();
        });
        renderer->AddOverlay([&](int w, int h) {
            const bool shown = DebugMenu::Shown() != nullptr;
            if (shown != devMenu->Enabled()) devMenu->Enable(shown);
            devMenu->Draw(w, h);
        });
    }
#endif

    if (window) engine.systems.pumpEvents = [&] {
        window->PumpEvents();
        if (window->QuitRequested()) engine.RequestQuit();
    };
    engine.systems.physics = [&](float dt) { physics.Simulate(dt); };
    // For --frame-times: how long this frame's draw calls and its present took.
    using Millis = std::chrono::duration<double, std::milli>;
    double renderMs = 0.0, presentMs = 0.0;
    if (window) engine.systems.render = [&] {
        const auto begin = std::chrono::steady_clock::now();
        glm::ivec2 size = window->DrawableSize();
        renderer->Render(engine.GetScene(), size.x, size.y);
        renderMs = Millis(std::chrono::steady_clock::now() - begin).count();
    };
    long screenshotsTaken = 0;
    engine.systems.afterRender = [&] {
        const long next = opt.screenshotFrame + screenshotsTaken * opt.screenshotStep;
        if (!opt.screenshotPath.empty() && screenshotsTaken < opt.screenshotCount && eng::Time::frameCount >= next) {
            std::string path = opt.screenshotPath;
            if (opt.screenshotCount > 1) {
                // A strip: FILE.png becomes FILE-000.png, FILE-001.png, ...
                char number[16];
                std::snprintf(number, sizeof number, "-%03ld", screenshotsTaken);
                const size_t dot = path.rfind('.');
                const bool hasExtension = dot != std::string::npos && path.find('/', dot) == std::string::npos;
                path.insert(hasExtension ? dot : path.size(), number);
            }
            ++screenshotsTaken;
            if (!renderer->Screenshot(path))
                eng::Log::Error("could not write the screenshot " + path);
            else {
                // What the frame cost the GPU, for judging a picture's scene: draws of the 3-D
                // pass (shadow map, scene, outlines, particles) and of the interface on top.
                const eng::RenderStats& st = renderer->Stats();
                eng::Log::Info("screenshot written: " + path + " (draw calls " + std::to_string(st.drawCalls) +
                               ", of them shadow " + std::to_string(st.shadowDrawCalls) + ", interface " +
                               std::to_string(uiRenderer.LastDrawCalls()) + ", particles " +
                               std::to_string(st.particles) + ", triangles " + std::to_string(st.triangles) + ")");
            }
        }
        if (window) {
            const auto begin = std::chrono::steady_clock::now();
            window->Present();
            presentMs = Millis(std::chrono::steady_clock::now() - begin).count();
        }
    };

    try {
        bool firstFrame = true;
        auto last = std::chrono::steady_clock::now();
        // Frame times for measuring, one frame a line: when it starts, how long it takes, and of that
        // its draw calls and its present (ms); then how many draw calls the frame made: the 3D pass,
        // of them the shadow map, the outlines and the particles; the models drawn into the
        // interface's atlas; the interface.
        FILE* frameTimes = opt.frameTimesPath.empty() ? nullptr : std::fopen(opt.frameTimesPath.c_str(), "w");
        const auto origin = std::chrono::steady_clock::now();
        auto frame = [&] {
            const auto begin = std::chrono::steady_clock::now();
            float dt = opt.dt;
            if (!opt.headless && !opt.dtGiven) {
                auto now = std::chrono::steady_clock::now();
                dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
                last = now;
                if (dt <= 0.0f) dt = 1.0f / 240.0f;
            }
            engine.RunFrame(dt);
            if (frameTimes) {
                const eng::RenderStats& st = renderer->Stats();
                std::fprintf(frameTimes, "%.3f %.3f %.3f %.3f %d %d %d %d %d %d\n", Millis(begin - origin).count(),
                             Millis(std::chrono::steady_clock::now() - begin).count(), renderMs, presentMs,
                             st.drawCalls - st.modelViewDrawCalls, st.shadowDrawCalls, st.outlineDrawCalls,
                             st.particleDrawCalls, st.modelViewDrawCalls, uiRenderer.LastDrawCalls());
                if (eng::Time::frameCount % 30 == 0) std::fflush(frameTimes);
            }
            if (firstFrame) {
                firstFrame = false;
                startup.Step("first frame");
                // Until its pixels are drawn the first frame is not shown: a software rasteriser
                // draws them only when something waits, and an offscreen surface's swap does not.
                if (window) {
                    renderer->Finish();
                    startup.Step("first frame's pixels");
                    startup.Note("first frame's draw calls", renderMs);
                    startup.Note("of them the interface", interfaceMs);
                }
                startup.Report();
            }
        };
#ifdef __EMSCRIPTEN__
        // The browser owns the loop: one frame per animation frame. The call never returns (the
        // locals of this function stay alive for the page's life).
        static std::function<void()> browserFrame;
        browserFrame = [&] {
            try {
                frame();
            } catch (const eng::AssetError& e) {
                fail(e.what(), 1);
                emscripten_cancel_main_loop();
            }
        };
        emscripten_set_main_loop([] { browserFrame(); }, 0, 1);
#else
        while (!engine.QuitRequested() && (opt.frames < 0 || eng::Time::frameCount < opt.frames)) frame();
        if (frameTimes) std::fclose(frameTimes);
#endif
    } catch (const eng::AssetError& e) {
        return fail(e.what(), 1);
    }
    eng::Trace::Close();
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
    // Leaving: what is worth keeping is on disk already (the save and the preferences as they
    // change, the log line by line, the trace just closed). Taking the scene, the GL context and
    // the sound device apart would only keep the player waiting (closing the sound device alone
    // waits for the mixing thread to wake, up to two buffers); the system takes them back with
    // the process. Debug builds tear everything down so the sanitizers see every destructor.
    std::fflush(nullptr);
    std::_Exit(0);
#endif
    eng::Audio::Shutdown();
    return 0;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The browser's back gesture (the page turns it into this call): the same as the phone's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void sh_web_back() { eng::Input::Back(); }
#endif

int main(int argc, char** argv) {
    std::string error;
    std::optional<Options> opt = ParseOptions(argc, argv, error);
    if (!opt) {
        std::fprintf(stderr, "shatterhouse: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (opt->help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    return run(*opt);
}
