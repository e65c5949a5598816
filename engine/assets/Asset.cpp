#include "engine/assets/Asset.h"

#include <cstdio>
#include <filesystem>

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

void Assets::SetRoot(const std::string& root) {
    // Setting the folder it already is writes nothing (deferred templates set theirs around every
    // read, and the first scene loads on a thread beside the one reading shaders).
    if (rootRef() != root) rootRef() = root;
}

const std::string& Assets::Root() {
    if (rootRef().empty()) rootRef() = defaultRoot();
    return rootRef();
}

std::string Assets::Path(const std::string& name) { return Root() + "/" + name; }

bool Assets::Exists(const std::string& name) { return std::filesystem::exists(Path(name)); }

std::string Assets::ReadFile(const std::string& name) {
    const std::string path = Path(name);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw AssetError(name + ": cannot open file (" + path + ")");
    // One read of the whole file where its size is known (a stream copied into a string stream
    // goes through its buffer piece by piece); a file that is still growing is read to its end.
    std::string bytes;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        if (size > 0) bytes.resize(size_t(size));
        std::rewind(f);
    }
    size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    bytes.resize(got);
    char more[4096];
    while (size_t n = std::fread(more, 1, sizeof more, f)) bytes.append(more, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) throw AssetError(name + ": cannot read file (" + path + ")");
    return bytes;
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
