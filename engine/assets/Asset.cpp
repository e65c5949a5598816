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
    // The folder an "assets" folder stands in, at or above `start`; empty when there is none.
    auto above = [](fs::path p) -> std::string {
        std::error_code ec;
        for (; !p.empty(); p = p.parent_path()) {
            if (fs::exists(p / "assets" / "scenes", ec)) return (p / "assets").string();
            if (p == p.parent_path()) break;
        }
        return {};
    };
    std::error_code ec;
    if (std::string found = above(fs::current_path(ec)); !found.empty()) return found;
#ifdef __linux__
    // Started from another folder: the assets of the tree the program was built in (build/<preset>/app/).
    if (fs::path exe = fs::read_symlink("/proc/self/exe", ec); !ec)
        if (std::string found = above(exe.parent_path()); !found.empty()) return found;
#endif
    return "assets";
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

namespace {
template <class Bytes>
Bytes readWhole(const std::string& name) {
    const std::string path = Assets::Path(name);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw AssetError(name + ": cannot open file (" + path + ")");
    // One read of the whole file where its size is known (a stream copied into a string stream
    // goes through its buffer piece by piece); a file that is still growing is read to its end.
    Bytes bytes;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        if (size > 0) bytes.resize(size_t(size));
        std::rewind(f);
    }
    size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    bytes.resize(got);
    char more[4096];
    while (size_t n = std::fread(more, 1, sizeof more, f)) bytes.insert(bytes.end(), more, more + n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) throw AssetError(name + ": cannot read file (" + path + ")");
    return bytes;
}
}  // namespace

std::string Assets::ReadFile(const std::string& name) { return readWhole<std::string>(name); }

std::vector<unsigned char> Assets::ReadBytes(const std::string& name) {
    return readWhole<std::vector<unsigned char>>(name);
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
