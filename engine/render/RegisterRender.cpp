/*
 * Fills the shared registries that scenes and assets rely on: component types go to Types, and a
 * loader per asset type goes to Assets. Each loader picks its source from the form of the asset
 * name, so built-in prefixes are tested before glTF files and before the general case. Templates
 * get their glTF importer through a plain function slot.
 */
#include "engine/render/RegisterRender.h"

#include "engine/render/Camera.h"
#include "engine/render/GltfLoader.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"

namespace eng {

namespace {
// Drops anything from the first '#' before testing the extension, so "hero.glb#Body" counts as
// glTF. Without a '#', find returns npos and substr keeps the whole name. The test is
// case-sensitive.
bool isGltf(const std::string& name) {
    std::string file = name.substr(0, name.find('#'));
    return file.ends_with(".gltf") || file.ends_with(".glb");
}
}  // namespace

void RegisterRenderComponents() {
    Types::Register<Camera>();
    Types::Register<Light>();
    Types::Register<MeshRenderer>();
    Types::Register<SkinnedMeshRenderer>();
    Types::Register<ParticleSystem>();

    Assets::RegisterLoader<Mesh>([](const std::string& name) -> std::unique_ptr<Mesh> {
        // rfind from position 0 can match only at the start, and the prefix is 10 characters long,
        // so "primitive:cube" passes "cube" on.
        if (name.rfind("primitive:", 0) == 0) {
            auto m = Primitives::Make(name.substr(10));
            if (!m) throw AssetError(name + ": no such primitive (cube, sphere, quad, cylinder)");
            return m;
        }
        if (isGltf(name)) return GltfLoader::LoadMesh(name);
        throw AssetError(name + ": meshes come from glTF files (.gltf, .glb) or \"primitive:<kind>\"");
    });
    Assets::RegisterLoader<Material>([](const std::string& name) -> std::unique_ptr<Material> {
        if (name == "material:default") return std::make_unique<Material>();
        if (isGltf(name)) return GltfLoader::LoadMaterial(name);
        return Material::Load(name);
    });
    Assets::RegisterLoader<Texture>([](const std::string& name) -> std::unique_ptr<Texture> {
        if (name == "texture:white") return Texture::Solid(255, 255, 255);
        return Texture::Load(name);
    });
    Template::gltfImporter = [](const std::string& name) { return GltfLoader::ImportTemplate(name); };
}

}  // namespace eng
