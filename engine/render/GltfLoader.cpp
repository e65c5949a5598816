/*
 * Builds Mesh, Material and Template assets from glTF files. Each load gets its parsed model from
 * gltf::Parse and holds it by shared_ptr while it reads. ImportTemplate walks the nodes through
 * Importer and stores meshes and materials as reference strings such as "file#part", without
 * reading any geometry. LoadMesh and LoadMaterial take names of that form, so the way references
 * are written here must stay in step with the way they are looked up. Bad content is reported as
 * an AssetError that names the file.
 */
#include "engine/render/GltfLoader.h"

#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <map>

#include "engine/core/LoadTimes.h"
#include "engine/gltf/GltfFile.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"

namespace eng {

namespace {
using Model = tinygltf::Model;

using gltf::AllDigits;
using gltf::ReadFloats;
using gltf::ReadIndices;
using gltf::SplitName;

// Keeps the trailing slash, so a relative path can be appended directly: "models/room/a.gltf"
// gives "models/room/", and a bare file name gives an empty string.
std::string folderOf(const std::string& file) {
    size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Finds the mesh a reference means: no part is the first mesh, then an exact name is tried, and
// only then a number as an index.
int findMesh(const Model& m, const std::string& part, const std::string& file) {
    if (m.meshes.empty()) throw AssetError(file + ": the file has no meshes");
    if (part.empty()) return 0;
    for (size_t i = 0; i < m.meshes.size(); ++i)
        if (m.meshes[i].name == part) return int(i);
    if (AllDigits(part) && std::stoul(part) < m.meshes.size()) return int(std::stoul(part));
    throw AssetError(file + ": no mesh named '" + part + "'");
}

// The name a template uses for a mesh: by name where that is unique, else by index.
std::string meshReference(const Model& m, int index, const std::string& file) {
    // Two meshes that share a name could not be told apart by it, so they are referred to as
    // "file#0" and "file#1". Unnamed meshes and names made only of digits get their index too.
    const std::string& n = m.meshes[size_t(index)].name;
    int same = 0;
    for (const auto& mesh : m.meshes) same += mesh.name == n ? 1 : 0;
    if (!n.empty() && same == 1 && !AllDigits(n)) return file + "#" + n;
    return file + "#" + std::to_string(index);
}

Json toJson(const tinygltf::Value& v) {
    if (v.IsBool()) return v.Get<bool>();
    // Tested before IsNumber, which is true for integers as well, so whole numbers stay integers
    // in the JSON.
    if (v.IsInt()) return v.Get<int>();
    if (v.IsNumber()) return v.GetNumberAsDouble();
    if (v.IsString()) return v.Get<std::string>();
    if (v.IsArray()) {
        Json a = Json::array();
        for (size_t i = 0; i < v.ArrayLen(); ++i) a.push_back(toJson(v.Get(int(i))));
        return a;
    }
    if (v.IsObject()) {
        Json o = Json::object();
        for (const std::string& k : v.Keys()) o[k] = toJson(v.Get(k));
        return o;
    }
    // Null values end up here, and so do kinds with no JSON counterpart, such as binary data.
    return nullptr;
}

// The file name without folder and last extension: "models/room.v2.glb" gives "room.v2".
std::string stem(const std::string& file) {
    size_t slash = file.find_last_of('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// A renderer gets one material for the whole mesh, so the first primitive that has one decides.
std::string materialFor(const Model& m, const tinygltf::Mesh& mesh, const std::string& file) {
    int index = -1;
    for (const auto& prim : mesh.primitives)
        if (prim.material >= 0) {
            index = prim.material;
            break;
        }
    if (index < 0) return "material:default";
    const std::string& n = m.materials[size_t(index)].name;
    // A material file of the same name under materials/ takes precedence over the one inside the
    // glTF file: with "materials/Glass.json" present, a material named Glass becomes
    // "materials/Glass".
    if (!n.empty() && Assets::Exists("materials/" + n + ".json")) return "materials/" + n;
    return file + "#" + (n.empty() || AllDigits(n) ? std::to_string(index) : n);
}

// Turns glTF nodes into template nodes. It keeps a reference to the model, so the caller must hold
// the model for as long as the importer is in use.
class Importer {
public:
    Importer(const Model& model, const std::string& file) : m(model), file(file) {}

    // Builds a node and then its children, depth first and in file order. The path of names, such
    // as "room/door", is passed down so that errors in extras can say which node they concern.
    TemplateNode node(int index, const std::string& parentPath) {
        const tinygltf::Node& n = m.nodes.at(size_t(index));
        TemplateNode t;
        t.name = n.name.empty() ? "node" + std::to_string(index) : n.name;
        const std::string path = parentPath.empty() ? t.name : parentPath + "/" + t.name;
        pose(n, t);
        if (n.mesh >= 0) {
            TemplateComponent mr;
            bool skinned = n.skin >= 0;
            mr.type = skinned ? &SkinnedMeshRenderer::StaticType() : &MeshRenderer::StaticType();
            mr.fields = Json::object();
            mr.fields["mesh"] = meshReference(m, n.mesh, file);
            mr.fields["material"] = materialFor(m, m.meshes[size_t(n.mesh)], file);
            t.components.push_back(std::move(mr));
        }
        // Runs after the mesh renderer has been added, because extras looks for it at the front of
        // the components and changes its fields.
        extras(n, t, path);
        for (int c : n.children) t.children.push_back(node(c, path));
        return t;
    }

private:
    void pose(const tinygltf::Node& n, TemplateNode& t) {
        if (n.matrix.size() == 16) {
            glm::mat4 mat(1.0f);
            // glTF and glm both store matrices column by column, so the 16 values are copied in
            // order. Skew and perspective have no place in a template node and are dropped.
            for (int i = 0; i < 16; ++i) glm::value_ptr(mat)[i] = float(n.matrix[size_t(i)]);
            glm::vec3 skew(0.0f);
            glm::vec4 perspective(0.0f);
            glm::decompose(mat, t.scale, t.rotation, t.position, skew, perspective);
            return;
        }
        if (n.translation.size() == 3) t.position = glm::vec3(float(n.translation[0]), float(n.translation[1]), float(n.translation[2]));
        // glTF stores a quaternion as x, y, z, w while glm's constructor takes w first, hence
        // index 3 in front. A part the node leaves out keeps the template's default.
        if (n.rotation.size() == 4)
            t.rotation = glm::normalize(glm::quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2])));
        if (n.scale.size() == 3) t.scale = glm::vec3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2]));
    }

    // Applies the node's custom properties: layer, active, material and components. Other keys are
    // ignored. ctx.field is set before each value is read, so that a failure names the key at
    // fault.
    void extras(const tinygltf::Node& n, TemplateNode& t, const std::string& path) {
        if (!n.extras.IsObject()) return;
        LoadContext ctx;
        ctx.file = file;
        ctx.node = path;
        Json e = toJson(n.extras);
        if (e.contains("layer")) {
            ctx.field = "layer";
            int layer = 0;
            Codec<int>::Read(e["layer"], layer, ctx);
            if (layer < 0 || layer > 31) ctx.Fail("layer must be 0-31");
            t.layer = layer;
        }
        if (e.contains("active")) {
            ctx.field = "active";
            Codec<bool>::Read(e["active"], t.active, ctx);
        }
        // At this point the only component the node can have is the renderer made from its mesh.
        TemplateComponent* meshRenderer = t.components.empty() ? nullptr : &t.components.front();
        if (e.contains("material")) {
            ctx.field = "material";
            if (!e["material"].is_string()) ctx.Fail("expected a material name");
            if (!meshRenderer) ctx.Fail("the node has no mesh to put a material on");
            // Replaces the material that materialFor chose.
            meshRenderer->fields["material"] = e["material"];
        }
        if (!e.contains("components")) return;
        ctx.field = "components";
        Json list = e["components"];
        // The list may be a JSON array or a string that holds one as text; from here on both are
        // handled as an array.
        if (list.is_string()) {
            try {
                list = Json::parse(list.get<std::string>());
            } catch (const std::exception& ex) {
                ctx.Fail(std::string("not valid JSON: ") + ex.what());
            }
        }
        if (!list.is_array()) ctx.Fail("expected an array of components");
        for (const Json& c : list) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) ctx.Fail("each component needs a \"type\"");
            std::string type = c["type"].get<std::string>();
            const TypeInfo* info = Types::Find(type);
            if (!info) ctx.Fail("unknown component type '" + type + "'");
            // Reads info straight after the null check, so this relies on Fail not returning.
            if (!info->create) ctx.Fail("component type '" + type + "' cannot be instantiated");
            // Extras for the node's own mesh renderer add to it (outline, castShadows, ...).
            if (meshRenderer && meshRenderer->type == info) {
                for (auto& [k, v] : c.items())
                    if (k != "type") meshRenderer->fields[k] = v;
                continue;
            }
            TemplateComponent tc;
            tc.type = info;
            tc.fields = Json::object();
            for (auto& [k, v] : c.items())
                if (k != "type") tc.fields[k] = v;
            t.components.push_back(std::move(tc));
            // push_back may move the components in memory, so the pointer is taken afresh. On a
            // node without a mesh, a renderer that comes first in the list becomes the one later
            // entries merge into.
            meshRenderer = t.components.front().type == &MeshRenderer::StaticType() ||
                                   t.components.front().type == &SkinnedMeshRenderer::StaticType()
                               ? &t.components.front()
                               : nullptr;
        }
    }

    const Model& m;
    std::string file;
};
}  // namespace

// Merges the mesh's triangle primitives into one set of streams. A first pass decides which
// streams exist and how much room they need, the second fills them, then the skin is added and
// Finish completes the mesh.
std::unique_ptr<Mesh> GltfLoader::LoadMesh(const std::string& name) {
    LoadTimes::Scope timed(LoadTimes::Meshes);
    std::string file;
    std::string part;
    SplitName(name, file, part);
    std::shared_ptr<const Model> model = gltf::Parse(file);
    const Model& m = *model;
    const int meshIndex = findMesh(m, part, file);
    const tinygltf::Mesh& gm = m.meshes[size_t(meshIndex)];
    auto mesh = std::make_unique<Mesh>();
    mesh->name = name;
    const std::string where = "mesh '" + (gm.name.empty() ? std::to_string(meshIndex) : gm.name) + "'";

    bool anyColors = false;
    // Starts true and is cleared by the first primitive without normals, so normals are read only
    // if all primitives have them. For colours one primitive is enough, and the others are filled
    // with white.
    bool anyNormals = true;
    size_t corners = 0;
    for (const auto& prim : gm.primitives) {
        anyColors = anyColors || prim.attributes.count("COLOR_0");
        anyNormals = anyNormals && prim.attributes.count("NORMAL");
        auto pos = prim.attributes.find("POSITION");
        // The count only sizes the reservations. Primitives that the second pass skips are
        // included, so it can be more than is needed.
        if (pos != prim.attributes.end() && pos->second >= 0 && pos->second < int(m.accessors.size()))
            corners += m.accessors[size_t(pos->second)].count;
    }
    // Room for every corner in the streams the mesh fills, made once.
    mesh->positions.reserve(corners);
    mesh->uvs.reserve(corners);
    if (anyNormals) mesh->normals.reserve(corners);
    if (anyColors) mesh->colors.reserve(corners);
    for (const auto& prim : gm.primitives) {
        // Points, lines, strips and fans are skipped. A mode of -1 means none was set, and glTF's
        // default is triangles.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) throw AssetError(file + ": " + where + " has a primitive without POSITION");
        int comps = 0;
        std::vector<float> p = ReadFloats(m, pos->second, comps, file, where + " POSITION");
        if (comps != 3) throw AssetError(file + ": " + where + " POSITION must be a vec3");
        const size_t n = p.size() / 3;
        // Each primitive numbers its corners from 0. After a first primitive of 24 corners, index
        // 5 of the second becomes 29.
        const uint32_t base = uint32_t(mesh->positions.size());
        // The memcpy below needs a vec3 to be exactly three floats without padding.
        static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
        mesh->positions.resize(base + n);
        std::memcpy(&mesh->positions[base], p.data(), n * sizeof(glm::vec3));

        // Reads one attribute for the n corners of this primitive, calling push for each value, or
        // fill for each corner if the attribute is missing, which keeps the streams as long as the
        // positions. A want of 4 also accepts 3 components, for colours without alpha, which then
        // get an alpha of 1.
        auto readInto = [&](const char* attr, int want, auto&& push, auto&& fill) {
            auto it = prim.attributes.find(attr);
            if (it == prim.attributes.end()) {
                for (size_t i = 0; i < n; ++i) fill();
                return;
            }
            int c = 0;
            std::vector<float> d = ReadFloats(m, it->second, c, file, where + " " + attr);
            // Values per corner must match the positions: 72 floats of 3 components are 24
            // corners. The max avoids dividing by zero.
            if (d.size() / size_t(std::max(c, 1)) != n) throw AssetError(file + ": " + where + " " + attr + " count differs from POSITION");
            if (want > 0 && c != want && !(want == 4 && c == 3))
                throw AssetError(file + ": " + where + " " + attr + " has " + std::to_string(c) + " components");
            for (size_t i = 0; i < n; ++i) push(&d[i * size_t(c)], c);
        };
        // Since anyNormals means that each primitive has NORMAL, the empty fill is not reached.
        if (anyNormals)
            readInto("NORMAL", 3, [&](const float* v, int) { mesh->normals.emplace_back(v[0], v[1], v[2]); }, [] {});
        readInto("TEXCOORD_0", 2, [&](const float* v, int) { mesh->uvs.emplace_back(v[0], v[1]); },
                 [&] { mesh->uvs.emplace_back(0.0f); });
        if (anyColors)
            readInto("COLOR_0", 4, [&](const float* v, int c) { mesh->colors.emplace_back(v[0], v[1], v[2], c == 4 ? v[3] : 1.0f); },
                     [&] { mesh->colors.emplace_back(1.0f); });
        if (prim.attributes.count("JOINTS_0")) {
            readInto("JOINTS_0", 4, [&](const float* v, int) { mesh->joints.emplace_back(v[0], v[1], v[2], v[3]); }, [] {});
            // Without weights a corner follows its first joint completely.
            readInto("WEIGHTS_0", 4, [&](const float* v, int) { mesh->weights.emplace_back(v[0], v[1], v[2], v[3]); },
                     [&] { mesh->weights.emplace_back(1.0f, 0.0f, 0.0f, 0.0f); });
        }
        if (prim.indices >= 0) {
            const std::vector<uint32_t> read = ReadIndices(m, prim.indices, file, where + " indices");
            mesh->indices.reserve(mesh->indices.size() + read.size());
            for (uint32_t i : read) {
                // Checked against this primitive's own corners before base is added; a later check
                // could let an index reach into another primitive.
                if (i >= n) throw AssetError(file + ": " + where + " has an index out of range (" + std::to_string(i) + ")");
                mesh->indices.push_back(base + i);
            }
        } else {
            // Without indices the corners are used in order, three to a triangle.
            for (uint32_t i = 0; i < uint32_t(n); ++i) mesh->indices.push_back(base + i);
        }
    }
    if (mesh->positions.empty()) throw AssetError(file + ": " + where + " has no triangles");

    // The skin of the first node that shows this mesh with one.
    for (const tinygltf::Node& node : m.nodes) {
        // In glTF the skin belongs to the node and not to the mesh, so the nodes are searched for
        // one that shows this mesh.
        if (node.mesh != meshIndex || node.skin < 0) continue;
        const tinygltf::Skin& skin = m.skins.at(size_t(node.skin));
        // Kept in the skin's order, because the JOINTS_0 values are positions in this list.
        for (int j : skin.joints) mesh->jointNames.push_back(m.nodes.at(size_t(j)).name);
        if (skin.inverseBindMatrices >= 0) {
            int c = 0;
            std::vector<float> d = ReadFloats(m, skin.inverseBindMatrices, c, file, "skin inverseBindMatrices");
            for (size_t i = 0; i + 16 <= d.size(); i += 16) mesh->inverseBindMatrices.push_back(glm::make_mat4(&d[i]));
        }
        // Joints without a matrix get the identity, glTF's default, and surplus matrices are cut
        // off, so both lists have the same length.
        mesh->inverseBindMatrices.resize(mesh->jointNames.size(), glm::mat4(1.0f));
        if (int(mesh->jointNames.size()) > SkinnedMeshRenderer::MaxJoints)
            throw AssetError(file + ": " + where + " has a skin of " + std::to_string(mesh->jointNames.size()) +
                             " joints; the shaders take at most " + std::to_string(SkinnedMeshRenderer::MaxJoints));
        break;
    }
    if (!mesh->joints.empty() && mesh->jointNames.empty()) {
        // Joint attributes without a skin to bind them: draw the mesh rigid.
        mesh->joints.clear();
        mesh->weights.clear();
    }
    mesh->Finish(file);
    return mesh;
}

// Makes a "lit" material from the base colour and base texture of a glTF material; its other
// properties are not read. The part is looked up by name first and then, if it is all digits, as
// an index.
std::unique_ptr<Material> GltfLoader::LoadMaterial(const std::string& name) {
    std::string file;
    std::string part;
    SplitName(name, file, part);
    std::shared_ptr<const Model> model = gltf::Parse(file);
    const Model& m = *model;
    int index = -1;
    for (size_t i = 0; i < m.materials.size(); ++i)
        if (m.materials[i].name == part) index = int(i);
    if (index < 0 && AllDigits(part) && std::stoul(part) < m.materials.size()) index = int(std::stoul(part));
    if (index < 0) throw AssetError(file + ": no material named '" + part + "'");
    const tinygltf::Material& gm = m.materials[size_t(index)];
    auto mat = std::make_unique<Material>();
    mat->shader = "lit";
    const auto& f = gm.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4) mat->SetColor("_Color", Color(float(f[0]), float(f[1]), float(f[2]), float(f[3])));
    int tex = gm.pbrMetallicRoughness.baseColorTexture.index;
    // A texture points to an image through its source, so both indices are checked before use.
    if (tex >= 0 && tex < int(m.textures.size())) {
        int src = m.textures[size_t(tex)].source;
        // Only images in files of their own are used. One embedded in the glTF file has an empty
        // or "data:" uri, and the material is then left without a _BaseMap.
        if (src >= 0 && src < int(m.images.size()) && !m.images[size_t(src)].uri.empty() &&
            m.images[size_t(src)].uri.rfind("data:", 0) != 0) {
            // Named like any texture asset, so the same file is one texture however it is reached.
            std::string texName =
                std::filesystem::path(folderOf(file) + m.images[size_t(src)].uri).lexically_normal().generic_string();
            // For "models/room/a.gltf" and the uri "../tex/wood.png" the texture is
            // "models/tex/wood.png". A failure is thrown again with the glTF file and material
            // added, since the texture's name alone would not show who asked for it.
            try {
                mat->SetTexture("_BaseMap", Assets::Get<Texture>(texName));
            } catch (const AssetError& e) {
                throw AssetError(file + ": material '" + part + "': " + e.what());
            }
        }
    }
    return mat;
}

std::unique_ptr<Template> GltfLoader::ImportTemplate(const std::string& name) {
    std::shared_ptr<const Model> model = gltf::Parse(name);
    const Model& m = *model;
    if (m.scenes.empty() && m.nodes.empty()) throw AssetError(name + ": the file has no scene");
    std::vector<int> roots;
    // A defaultScene below 0 means the file names none, so the first scene is used. A file without
    // scenes starts from node 0.
    if (!m.scenes.empty()) roots = m.scenes[size_t(m.defaultScene >= 0 ? m.defaultScene : 0)].nodes;
    else roots.push_back(0);
    auto t = std::make_unique<Template>();
    t->file = name;
    Importer importer(m, name);
    // A single root node becomes the template's root itself. Several are put under a new root
    // named after the file: "models/room.glb" gives "room".
    if (roots.size() == 1) {
        t->root = importer.node(roots[0], "");
    } else {
        t->root.name = stem(name);
        for (int r : roots) t->root.children.push_back(importer.node(r, ""));
    }
    // Set after the root is built, because the assignment above replaces the whole node.
    t->root.scopeRoot = true;
    if (Template::checkOnLoad) Template::Check(t->root, name);
    return t;
}

// A load already under way keeps its model through its own shared_ptr.
void GltfLoader::ClearCache() { gltf::ClearCache(); }

}  // namespace eng
