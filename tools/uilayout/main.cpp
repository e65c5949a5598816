// uilayout-preview: puts the in-game canvas (assets/templates/ui/ingame_canvas.json) over a
// stand-in room, drives it with the game's own InGameUI and GameLogic into the states a player
// meets, and writes one PNG per state.
//
//   SDL_VIDEODRIVER=offscreen uilayout-preview [--out-dir docs/screenshots] [--size 1080x1920]
//                                               [--suffix -tall] [--states lobby,hud,settings,...]
//
// States: lobby (level 12, two keys), hud (after the first tap: 12 objects left, 40 % destroyed,
// a third key popping up), settings (the gear tapped), tutorial (level 1), ratings (level 6),
// debug (the hidden corner switch tapped; not in the default list).
// Writes <out-dir>/ui-<state><suffix>.png. The game's code runs for real; only the shop, which
// does not exist yet, is played by this tool (the coin number, the shop buttons on level 1).
#include "tools/common/OffscreenTarget.h"
#include <SDL2/SDL.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "game/core/GameComponents.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/core/SaveFile.h"
#include "game/core/StaticMethods.h"
#include "game/ui/InGameUI.h"
#include "tools/uilayout/LayoutProbe.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Options {
    std::string outDir = std::string(SH_SOURCE_DIR) + "/docs/screenshots";
    std::string suffix;
    std::vector<std::string> states{"lobby", "hud", "settings", "tutorial", "ratings"};
    int width = 1080;
    int height = 1920;
};

std::vector<std::string> splitList(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--out-dir" && hasValue) o.outDir = argv[++i];
        else if (a == "--suffix" && hasValue) o.suffix = argv[++i];
        else if (a == "--states" && hasValue) o.states = splitList(argv[++i]);
        else if (a == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0) return false;
        } else {
            return false;
        }
    }
    return true;
}

int fail(const std::string& what) {
    std::fprintf(stderr, "uilayout-preview: %s\n", what.c_str());
    return 1;
}

std::unique_ptr<eng::Template> loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw eng::AssetError("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    return eng::Template::FromJson(eng::Json::parse(text.str()), path, false);
}

// One level scene as the game would build it, minus the room: the stand-in room, the event
// system, the in-game canvas and the registry with GameLogic, whose creation step runs the
// lobby set-up of InGameUI.
class Level {
public:
    Level(const eng::Template& room, const std::string& dataDir, int level, int keys, glm::vec2 screen)
        : screenSize(screen) {
        SaveData d = FirstLaunchSaveData();
        d.level = level;
        d.chestKeyCount = keys;
        d.coins = 1250;
        d.soundEnabled = true;
        d.hapticEnabled = false;
        std::filesystem::create_directories(dataDir);
        if (!WriteSave(SaveFilePath(dataDir), d)) throw std::runtime_error("cannot write a save in " + dataDir);

        eng::Input::Reset();
        eng::Input::SetScreenSize(screen);
        engine = std::make_unique<eng::Engine>();
        engine->systems.pumpEvents = [this] {
            if (pending) pending();
            pending = nullptr;
        };
        eng::Scene& s = engine->GetScene();
        s.Instantiate(room);
        s.Create("EventSystem")->Add<eng::UIEventSystem>();
        canvasObject = s.Instantiate(*eng::Assets::Get<eng::Template>("ui/ingame_canvas"));
        eng::Object* game = s.Create("Game");
        game->Add<S>();
        game->Add<StaticMethods>();
        game->Add<GameLogic>();
        ui = s.FindFirst<InGameUI>();
        if (!ui) throw std::runtime_error("the canvas has no InGameUI");
        // The shop's begin writes the coin count into the lobby display.
        if (auto* coins = find("Lobby/Coins/CoinText")) coins->Get<eng::Text>()->SetText(std::to_string(d.coins));
    }

    void run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) engine->RunFrame(kFrame);
    }

    // A short tap at a point in screen pixels (y up), held for two frames. The touches arrive
    // where the platform's would, after the frame's input reset, so their phases are seen.
    void tap(glm::vec2 p) {
        pending = [p] { eng::Input::PointerDown(0, p); };
        engine->RunFrame(kFrame);
        engine->RunFrame(kFrame);
        pending = [p] { eng::Input::PointerUp(0, p); };
        engine->RunFrame(kFrame);
        engine->RunFrame(kFrame);
    }

    eng::Object* find(const std::string& path) const { return canvasObject->Find(path); }

    // The screen centre of an element as drawn.
    glm::vec2 centreOf(const std::string& path) const {
        eng::Object* o = find(path);
        if (!o) throw std::runtime_error("no element " + path);
        auto* canvas = canvasObject->Get<eng::Canvas>();
        canvas->SetScreenSize(screenSize);
        for (const uilayout::Placed& p : uilayout::PlaceCanvas(*canvas))
            if (p.object == o) return p.screen.Center();
        throw std::runtime_error("element " + path + " is not shown");
    }

    eng::Scene& scene() { return engine->GetScene(); }

    InGameUI* ui = nullptr;

private:
    glm::vec2 screenSize;
    std::function<void()> pending;
    std::unique_ptr<eng::Engine> engine;
    eng::Object* canvasObject = nullptr;
};

struct State {
    const char* name;
    int level;  // 0-based, as saved
    int keys;
    std::function<void(Level&)> act;
};

std::vector<State> states() {
    // The lobby set-up waits 1 s before the switches go live and the scene-start fade lasts 1 s.
    const float settle = 1.2f;
    return {
        {"lobby", 11, 2, [=](Level& l) { l.run(settle); }},
        {"hud", 11, 2,
         [=](Level& l) {
             l.run(settle);
             // The first tap closes the lobby (no player here, so nothing is thrown).
             l.tap(l.centreOf("Hud/CameraSlider") + glm::vec2(0.0f, 700.0f));
             // The shop hides its two open buttons on that tap (DeactivateShopButtons).
             l.find("Lobby/ShopButtons/CharacterShopButton")->SetActive(false);
             l.find("Lobby/ShopButtons/WeaponShopButton")->SetActive(false);
             l.run(0.6f);
             l.ui->UpdateProgressValue(0.4f);
             l.ui->DisplayObjectsLeftCount(12);
             l.ui->DisplayChestKey(3);
             // 2 s wait, 0.5 s pop-up grow, 0.5 s key grow, then it stays 2 s.
             l.run(3.3f);
         }},
        {"settings", 11, 2,
         [=](Level& l) {
             l.run(settle);
             l.tap(l.centreOf("Lobby/SettingsSlot/SettingsButton"));
             l.run(0.4f);
             if (!l.find("SettingsPopup")->ActiveSelf()) throw std::runtime_error("the gear did not open the settings");
         }},
        {"tutorial", 0, 0,
         [=](Level& l) {
             // The first level has no shop: the shop's begin hides its two open buttons.
             l.find("Lobby/ShopButtons/CharacterShopButton")->SetActive(false);
             l.find("Lobby/ShopButtons/WeaponShopButton")->SetActive(false);
             // 1.1 s in, the tapping hand is down on its marker (0.7 s up, 0.7 s down).
             l.run(1.1f);
         }},
        {"ratings", 5, 1, [=](Level& l) { l.run(settle); }},
        {"debug", 11, 2,
         [=](Level& l) {
             l.run(settle);
             l.tap(l.centreOf("DebugMenuButton"));
             l.run(0.2f);
             if (!l.find("DebugMenu")->ActiveSelf()) throw std::runtime_error("the corner did not open the debug menu");
         }},
    };
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options))
        return fail("usage: uilayout-preview [--out-dir DIR] [--size WxH] [--suffix S] [--states a,b,...]");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    tools::OffscreenTarget target;
    if (std::string error = target.Open("uilayout-preview", options.width, options.height); !error.empty()) return fail(error);

    eng::Assets::SetRoot(std::string(SH_SOURCE_DIR) + "/assets");
    eng::RegisterSceneAssets();
    eng::RegisterPhysicsComponents();
    eng::RegisterUIComponents();
    RegisterGameComponents();

    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("uilayout-preview-" + std::to_string(::getpid()))).string();
    SetDataFolderOverride(dataDir);

    int status = 0;
    {
        eng::UIRenderer renderer;
        std::vector<unsigned char> pixels(size_t(options.width) * size_t(options.height) * 4);
        try {
            auto room = loadFile(std::string(SH_SOURCE_DIR) + "/tools/uilayout/backdrop.json");
            const glm::vec2 screen(float(options.width), float(options.height));
            for (const std::string& wanted : options.states) {
                const State* state = nullptr;
                std::vector<State> all = states();
                for (const State& s : all)
                    if (wanted == s.name) state = &s;
                if (!state) throw std::runtime_error("no state '" + wanted + "'");

                std::filesystem::remove_all(dataDir);
                Level level(*room, dataDir, state->level, state->keys, screen);
                state->act(level);

                glViewport(0, 0, options.width, options.height);
                glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT);
                renderer.Draw(level.scene(), options.width, options.height);
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                glReadPixels(0, 0, options.width, options.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
                if (glGetError() != GL_NO_ERROR) throw std::runtime_error("GL reported an error");
                std::string out = options.outDir + "/ui-" + state->name + options.suffix + ".png";
                stbi_flip_vertically_on_write(1);
                if (!stbi_write_png(out.c_str(), options.width, options.height, 4, pixels.data(), options.width * 4))
                    throw std::runtime_error("cannot write " + out);
                std::printf("uilayout-preview: %s (%zu quads, %d draw calls)\n", out.c_str(), renderer.LastQuadCount(),
                            renderer.LastDrawCalls());
            }
        } catch (const std::exception& e) {
            status = fail(e.what());
        }
        renderer.Release();
    }
    std::filesystem::remove_all(dataDir);
    eng::Scene::SetCurrent(nullptr);
    target.Close();
    SDL_Quit();
    return status;
}
