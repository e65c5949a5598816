#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

// A broken or missing asset. The message names the file, and where it applies the node and the field.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of every shared, named piece of content (mesh, material, texture, clip, template, ...).
// Assets are loaded once by name and live for the whole program, across scene loads.
class Asset {
public:
    virtual ~Asset() = default;
    // Called whenever the asset is looked up by name: an asset registered before its content was
    // read (a template named in a field, read when first used) reads it here. Throws AssetError.
    virtual void EnsureLoaded() {}
    std::string name;
};

// Content loaded by name from the assets folder. Each asset type registers one loader.
class Assets {
public:
    using Loader = std::function<std::unique_ptr<Asset>(const std::string& name)>;

    // Folder that names are relative to (default: "assets" beside the working directory or the binary).
    static void SetRoot(const std::string& root);
    static const std::string& Root();
    // Full path of a named file; does not check that it exists.
    static std::string Path(const std::string& name);
    static bool Exists(const std::string& name);
    // Whole file as bytes or text; throws AssetError naming the file when it cannot be read.
    static std::string ReadFile(const std::string& name);
    // The same as bytes, for data kept as a byte vector (glTF buffers), without a copy.
    static std::vector<unsigned char> ReadBytes(const std::string& name);

    template <class T>
    static void RegisterLoader(std::function<std::unique_ptr<T>(const std::string& name)> loader) {
        loaders()[std::type_index(typeid(T))] = [loader](const std::string& n) -> std::unique_ptr<Asset> {
            return loader(n);
        };
    }

    // The asset of that type and name, loading it on first use. Throws AssetError when it cannot be loaded.
    template <class T>
    static T* Get(const std::string& name) {
        return static_cast<T*>(get(std::type_index(typeid(T)), name));
    }
    // The asset if it is already loaded or can be loaded; nullptr otherwise.
    template <class T>
    static T* Find(const std::string& name) {
        try {
            return Get<T>(name);
        } catch (const AssetError&) {
            return nullptr;
        }
    }
    // The asset if it is in the cache already (loading nothing); nullptr otherwise.
    template <class T>
    static T* Loaded(const std::string& name) {
        auto& byName = cache()[std::type_index(typeid(T))];
        auto it = byName.find(name);
        return it == byName.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // Registers an asset made in code under a name; it replaces an earlier one of the same type and name.
    template <class T>
    static T* Add(const std::string& name, std::unique_ptr<T> asset) {
        asset->name = name;
        T* raw = asset.get();
        cache()[std::type_index(typeid(T))][name] = std::move(asset);
        return raw;
    }
    static bool HasLoader(std::type_index type);
    // Drops every loaded asset (tests only; nothing may hold a pointer into them afterwards).
    static void Clear();

private:
    static Asset* get(std::type_index type, const std::string& name);
    static std::unordered_map<std::type_index, Loader>& loaders();
    static std::unordered_map<std::type_index, std::unordered_map<std::string, std::unique_ptr<Asset>>>& cache();
};

}  // namespace eng
