/*
 * Builds a Skeleton from one skin of a parsed glTF file. LoadGltf picks the skin, turns the nodes'
 * child lists into parent links, then makes one joint per skin entry in the skin's own order, so a
 * joint's index here equals its index in the skin. A skin that fails a check throws AssetError,
 * and no partial skeleton gets out.
 */
#include "engine/anim/Skeleton.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/gltf/GltfFile.h"

namespace eng {

int Skeleton::Find(const std::string& jointName) const {
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == jointName) return int(i);
    return -1;
}

namespace {
BonePose restOf(const tinygltf::Node& n) {
    BonePose p;
    // A node may carry one matrix in place of separate parts. glTF and glm both store it column by
    // column, so the values copy straight across.
    if (n.matrix.size() == 16) {
        glm::mat4 mat(1.0f);
        for (int i = 0; i < 16; ++i) glm::value_ptr(mat)[i] = float(n.matrix[size_t(i)]);
        glm::vec3 skew(0.0f);
        glm::vec4 perspective(0.0f);
        glm::decompose(mat, p.scale, p.rotation, p.position, skew, perspective);
        return p;
    }
    if (n.translation.size() == 3)
        p.position = glm::vec3(float(n.translation[0]), float(n.translation[1]), float(n.translation[2]));
    // glTF stores x, y, z, w, while this constructor takes w first.
    if (n.rotation.size() == 4)
        p.rotation = glm::normalize(
            glm::quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2])));
    if (n.scale.size() == 3) p.scale = glm::vec3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2]));
    return p;
}
}  // namespace

std::unique_ptr<Skeleton> Skeleton::LoadGltf(const std::string& name) {
    std::string file;
    std::string part;
    gltf::SplitName(name, file, part);
    std::shared_ptr<const gltf::Model> model = gltf::Parse(file);
    const gltf::Model& m = *model;
    if (m.skins.empty()) throw AssetError(file + ": the file has no skin");
    // Without a part the first skin is taken; otherwise -1 keeps the loop searching until a name
    // matches.
    int index = part.empty() ? 0 : -1;
    for (size_t i = 0; i < m.skins.size() && index < 0; ++i)
        if (m.skins[i].name == part) index = int(i);
    if (index < 0) throw AssetError(file + ": no skin named '" + part + "'");
    const tinygltf::Skin& skin = m.skins[size_t(index)];

    // Parents of every node, to find each joint's parent joint.
    std::vector<int> parentOf(m.nodes.size(), -1);
    for (size_t i = 0; i < m.nodes.size(); ++i)
        for (int c : m.nodes[i].children)
            if (c >= 0 && size_t(c) < parentOf.size()) parentOf[size_t(c)] = int(i);

    std::vector<float> ibm;
    // The matrices are optional: without them each inverseBind stays the identity. When present,
    // 20 joints need exactly 320 floats.
    if (skin.inverseBindMatrices >= 0) {
        int comps = 0;
        ibm = gltf::ReadFloats(m, skin.inverseBindMatrices, comps, file, "skin inverseBindMatrices");
        if (comps != 16 || ibm.size() != skin.joints.size() * 16)
            throw AssetError(file + ": skin inverseBindMatrices do not match its joints");
    }
    auto s = std::make_unique<Skeleton>();
    s->name = name;
    for (size_t j = 0; j < skin.joints.size(); ++j) {
        const int node = skin.joints[j];
        if (node < 0 || node >= int(m.nodes.size()))
            throw AssetError(file + ": skin joint " + std::to_string(j) + " is no node");
        Joint joint;
        joint.name = m.nodes[size_t(node)].name;
        joint.rest = restOf(m.nodes[size_t(node)]);
        if (!ibm.empty()) joint.inverseBind = glm::make_mat4(&ibm[j * 16]);
        // Climbs to the nearest ancestor that is itself a joint, passing over plain nodes. With
        // joints at nodes 2 and 7 and the chain 2, 5, 7, the joint of node 7 gets that of node 2.
        for (int p = parentOf[size_t(node)]; p >= 0 && joint.parent < 0; p = parentOf[size_t(p)])
            for (size_t k = 0; k < skin.joints.size(); ++k)
                if (skin.joints[k] == p) joint.parent = int(k);
        s->joints.push_back(std::move(joint));
    }
    return s;
}

}  // namespace eng
