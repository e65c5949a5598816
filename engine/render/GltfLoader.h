#pragma once
#include <memory>
#include <string>

namespace eng {

class Material;
class Mesh;
class Template;

// glTF 2.0 files (.gltf with .bin or embedded buffers, .glb) as meshes, materials and templates.
// A parsed file is kept while its meshes are being loaded, so a furniture file with forty
// shard meshes is read once.
class GltfLoader {
public:
    // "meshes/chair.gltf#Seat" (by mesh name, or by index "#3"); "meshes/chair.gltf" is the
    // first mesh. All triangle primitives of the mesh are merged. Throws AssetError naming the file.
    static std::unique_ptr<Mesh> LoadMesh(const std::string& name);
    // "meshes/chair.gltf#Wood": the file's own material (base colour factor and texture) as a
    // lit material; the fallback for nodes whose material has no file under materials/.
    static std::unique_ptr<Material> LoadMaterial(const std::string& name);
    // The file's default scene as a template: each node a template node (name, pose), a node's
    // mesh a MeshRenderer (SkinnedMeshRenderer with a skin), and node extras as component data:
    //   {"components": [{"type": "Breakable", "hitPoints": 10}], "layer": 9,
    //    "material": "materials/furniture", "active": false}
    // ("components" may also be a JSON string, as Blender's custom properties hold no lists).
    // The material is the extras' one, else materials/<glTF material name> if that file
    // exists, else the file's own material, else "material:default".
    static std::unique_ptr<Template> ImportTemplate(const std::string& name);
    // Forgets the parsed files (they are only a cache).
    static void ClearCache();
};

}  // namespace eng
