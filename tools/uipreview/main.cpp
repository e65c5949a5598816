// uipreview: draws a UI layout (a template of UI nodes) offscreen and writes it as a PNG.
//
//   SDL_VIDEODRIVER=offscreen uipreview [--layout assets/ui/layouts/preview.json]
//                                       [--size 1080x1920] [--out ui.png]
//
// It makes its own GLES 3 context with SDL and draws with the UI renderer only, so it needs
// nothing of the 3D renderer or the game.
#include "tools/common/OffscreenTarget.h"
#include <SDL2/SDL.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/UIRenderer.h"

namespace {

struct Options {
    std::string layout = std::string(SH_SOURCE_DIR) + "/assets/ui/layouts/preview.json";
    std::string out = "ui.png";
    int width = 1080;
    int height = 1920;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--layout" && hasValue) o.layout = argv[++i];
        else if (a == "--out" && hasValue) o.out = argv[++i];
        else if (a == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0) return false;
        } else {
            return false;
        }
    }
    return true;
}

int fail(const std::string& what) {
    std::fprintf(stderr, "uipreview: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options))
        return fail("usage: uipreview [--layout file.json] [--size WxH] [--out file.png]");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);

    tools::OffscreenTarget target;
    if (std::string error = target.Open("uipreview", options.width, options.height); !error.empty()) return fail(error);

    eng::Assets::SetRoot(std::string(SH_SOURCE_DIR) + "/assets");
    eng::RegisterSceneAssets();
    eng::RegisterUIComponents();
    eng::Input::SetScreenSize({float(options.width), float(options.height)});

    int status = 0;
    {
        eng::Scene scene;
        eng::Scene::SetCurrent(&scene);
        try {
            std::ifstream in(options.layout);
            if (!in) return fail("cannot read " + options.layout);
            std::stringstream text;
            text << in.rdbuf();
            auto layout = eng::Template::FromJson(eng::Json::parse(text.str()), options.layout, false);
            scene.Instantiate(*layout);
            // Components settle their looks (toggle marks, slider fills) in their first frame.
            scene.RunStarts();
            scene.RunUpdates();
        } catch (const std::exception& e) {
            return fail(e.what());
        }

        glViewport(0, 0, options.width, options.height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        eng::UIRenderer renderer;
        renderer.Draw(scene, options.width, options.height);
        std::printf("uipreview: %zu quads in %d draw calls\n", renderer.LastQuadCount(), renderer.LastDrawCalls());

        std::vector<unsigned char> pixels(size_t(options.width) * size_t(options.height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, options.width, options.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (glGetError() != GL_NO_ERROR) status = fail("GL reported an error");
        // GL rows start at the bottom, image rows at the top.
        stbi_flip_vertically_on_write(1);
        if (!stbi_write_png(options.out.c_str(), options.width, options.height, 4, pixels.data(), options.width * 4))
            status = fail("cannot write " + options.out);
        renderer.Release();
        eng::Scene::SetCurrent(nullptr);
    }
    target.Close();
    SDL_Quit();
    return status;
}
