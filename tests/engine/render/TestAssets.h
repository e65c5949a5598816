#pragma once
#include <filesystem>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/render/GltfLoader.h"
#include "engine/render/RegisterRender.h"
#include "engine/scene/Template.h"

namespace testing_assets {

// An assets folder for the render tests: the game's shaders beside the tests' own small
// meshes, textures and materials, so the tests do not depend on the game's content.
inline void UseRenderTestAssets() {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(SH_BINARY_DIR) / "render-test-assets";
    const fs::path data = fs::path(SH_SOURCE_DIR) / "tests/engine/render/data";
    fs::create_directories(root);
    auto link = [&](const fs::path& target, const char* name) {
        fs::path at = root / name;
        std::error_code ec;
        if (fs::is_symlink(at, ec) && fs::read_symlink(at, ec) == target) return;
        // Only something else in the way is removed: another test process may just have made the link.
        if (fs::exists(fs::symlink_status(at, ec)) && !(fs::is_symlink(at, ec) && fs::read_symlink(at, ec) == target))
            fs::remove_all(at, ec);
        // Test processes run in parallel and may make the same link at the same moment.
        fs::create_directory_symlink(target, at, ec);
        if (ec && !(fs::is_symlink(at) && fs::read_symlink(at) == target))
            throw fs::filesystem_error("cannot link test assets", target, at, ec);
    };
    link(fs::path(SH_SOURCE_DIR) / "assets/shaders", "shaders");
    link(data / "meshes", "meshes");
    link(data / "textures", "textures");
    link(data / "materials", "materials");
    eng::Assets::SetRoot(root.string());
    eng::Assets::Clear();
    eng::GltfLoader::ClearCache();
    eng::RegisterSceneAssets();
    eng::RegisterRenderComponents();
}

}  // namespace testing_assets
