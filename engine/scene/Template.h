#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/scene/Reflect.h"

namespace eng {

// One component of a template node: its type and its field values as read from the file.
struct TemplateComponent {
    const TypeInfo* type = nullptr;
    Json fields;  // object: field name -> value
};

// One node of a template tree.
struct TemplateNode {
    std::string name;
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
    // Root of a nested template instance: references inside it are paths from here.
    bool scopeRoot = false;
    const TemplateNode* Find(std::string_view path) const;
};

// An authored object blueprint (also a whole scene: then the root is a virtual node whose
// children are the scene's root objects). Loaded by name:
//   "furniture/chair"  -> assets/templates/furniture/chair.json
//   "scene:game"       -> assets/scenes/game.json
//   "meshes/x.gltf"    -> a glTF file's node tree, node extras as component data (importer hook)
//
// JSON form of a node:
//   { "name": "Chair", "layer": 9, "active": true, "position": [0,0,0],
//     "rotation": [x,y,z,w] | {"euler": [x,y,z]}, "scale": [1,1,1] | 1,
//     "components": [ {"type": "Breakable", "hitPoints": 10, "shards": [{"ref": "Shards/A"}]} ],
//     "children": [ ... ],
//     "template": "furniture/leg",                                 (a nested instance)
//     "overrides": [ {"path": "Leg", "type": "Breakable", "fields": {"hitPoints": 3}} ] }
// A template file is {"root": node}; a scene file is {"objects": [node, ...]}.
class Template : public Asset {
public:
    TemplateNode root;
    std::string file;
    bool isScene = false;

    // Parses and checks a template; throws AssetError naming the file, node and field. The field
    // values of the components are moved out of `j` (pass a temporary where it is not needed after).
    static std::unique_ptr<Template> FromJson(Json j, const std::string& file, bool isScene);
    static std::unique_ptr<Template> Load(const std::string& name);
    // Checks every component's fields (types, references) against a tree; throws AssetError.
    static void Check(const TemplateNode& root, const std::string& file);
    // Turns a glTF file into a template (set by the renderer module, which owns glTF loading).
    static inline std::unique_ptr<Template> (*gltfImporter)(const std::string& name) = nullptr;

    // Whether loading checks every field of every component (and with it loads every asset the
    // template names). On by default, as tests and the content tools want it; the game turns it
    // off and meets a broken field when it instantiates the template.
    static inline bool checkOnLoad = true;

    // The template of that name, registered at once but read from its file only when it is first
    // instantiated or looked up (a level's rooms, the weapons, the skins are named in data that
    // the game reads at start; most of them are not needed then). Throws AssetError when there
    // is no such file; a broken file fails when it is read.
    static Template* Deferred(const std::string& name);
    void EnsureLoaded() override;
    bool Loaded() const { return !pending; }

private:
    bool pending = false;
    std::string pendingRoot;  // the assets folder it was named in
};

// Template references by name are checked for existence at load and loaded on first use.
template <>
struct Codec<Template*> {
    static void Read(const Json& v, Template*& out, LoadContext& ctx);
};

// Registers the loaders of templates and the built-in component types; call once at start-up.
void RegisterSceneAssets();

}  // namespace eng
