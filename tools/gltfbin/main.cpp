// Writes "x.gltfbin" beside every "x.gltf" under an assets folder: the binary form the game reads
// instead of the JSON (engine/gltf/GltfBinary.h). Files whose bytes would not change are left
// alone, and a binary form whose .gltf is gone is removed, so a run gives the same tree each time.
//   gltfbin [--check] ASSETS
// --check writes nothing and fails when any binary form is missing, stale or left over.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/gltf/GltfBinary.h"
#include "engine/gltf/GltfFile.h"

namespace fs = std::filesystem;

namespace {
std::string readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::string root;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") check = true;
        else root = a;
    }
    if (root.empty()) {
        std::cerr << "usage: gltfbin [--check] ASSETS\n";
        return 2;
    }
    eng::Assets::SetRoot(root);
    std::vector<fs::path> gltfs;
    std::vector<fs::path> binaries;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        if (e.path().extension() == ".gltf") gltfs.push_back(e.path());
        if (e.path().extension() == ".gltfbin") binaries.push_back(e.path());
    }
    std::sort(gltfs.begin(), gltfs.end());
    int written = 0;
    int wrong = 0;
    for (const fs::path& p : gltfs) {
        const std::string name = fs::relative(p, root).generic_string();
        try {
            const std::string text = readAll(p);
            auto model = eng::gltf::ParseJson(name, text);
            const std::string bytes = eng::gltf::WriteBinary(*model, eng::gltf::SourceHash(text), name);
            const fs::path out = fs::path(root) / eng::gltf::BinaryName(name);
            if (fs::exists(out) && readAll(out) == bytes) continue;
            if (check) {
                std::cerr << out.generic_string() << ": missing or not made from " << name << "\n";
                ++wrong;
                continue;
            }
            std::ofstream f(out, std::ios::binary | std::ios::trunc);
            f.write(bytes.data(), std::streamsize(bytes.size()));
            if (!f) {
                std::cerr << out.generic_string() << ": cannot write\n";
                return 1;
            }
            ++written;
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            return 1;
        }
    }
    for (const fs::path& b : binaries) {
        fs::path source = b;
        source.replace_extension(".gltf");
        if (fs::exists(source)) continue;
        if (check) {
            std::cerr << b.generic_string() << ": no " << source.filename().string() << " beside it\n";
            ++wrong;
        } else {
            fs::remove(b);
        }
    }
    if (check) {
        if (wrong) return 1;
        std::cout << gltfs.size() << " binary glTF forms up to date\n";
    } else if (written) {
        std::cout << "wrote " << written << " of " << gltfs.size() << " binary glTF forms\n";
    }
    return 0;
}
