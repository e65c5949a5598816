#include "engine/assets/Asset.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {
namespace {
std::string& rootRef() {
    static std::string root;
    return root;
}

std::string defaultRoot() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("SH_ASSETS")) return env;
    for (fs::path p = fs::current_path(); !p.empty(); p = p.parent_path()) {
        if (fs::exists(p / "assets" / "scenes")) return (p / "assets").string();
        if (p == p.parent_path()) break;
    }
#ifdef SH_SOURCE_ASSETS
    return SH_SOURCE_ASSETS;
#else
    return "assets";
#endif
}
}  // namespace

void Assets::SetRoot(const std::string& root) { rootRef() = root; }

const std::string& Assets::Root() {
    if (rootRef().empty()) rootRef() = defaultRoot();
    return rootRef();
}

std::string Assets::Path(const std::string& name) { return Root() + "/" + name; }

bool Assets::Exists(const std::string& name) { return std::filesystem::exists(Path(name)); }

std::string Assets::ReadFile(const std::string& name) {
    std::ifstream in(Path(name), std::ios::binary);
    if (!in) throw AssetError(name + ": cannot open file (" + Path(name) + ")");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::unordered_map<std::type_index, Assets::Loader>& Assets::loaders() {
    static std::unordered_map<std::type_index, Loader> l;
    return l;
}

std::unordered_map<std::type_index, std::unordered_map<std::string, std::unique_ptr<Asset>>>& Assets::cache() {
    static std::unordered_map<std::type_index, std::unordered_map<std::string, std::unique_ptr<Asset>>> c;
    return c;
}

bool Assets::HasLoader(std::type_index type) { return loaders().count(type) != 0; }

Asset* Assets::get(std::type_index type, const std::string& name) {
    auto& byName = cache()[type];
    auto it = byName.find(name);
    if (it != byName.end()) {
        it->second->EnsureLoaded();
        return it->second.get();
    }
    auto lit = loaders().find(type);
    if (lit == loaders().end()) throw AssetError(name + ": no loader for asset type " + type.name());
    std::unique_ptr<Asset> asset = lit->second(name);
    if (!asset) throw AssetError(name + ": loader returned nothing");
    asset->name = name;
    Asset* raw = asset.get();
    byName[name] = std::move(asset);
    return raw;
}

void Assets::Clear() { cache().clear(); }

}  // namespace eng
