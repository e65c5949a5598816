/*
 * Finds the scene objects that act as a mesh's joints and builds the skinning matrices from their
 * world matrices. JointMatrices goes through Bones, which repeats the search by name only when the
 * mesh pointer has changed, while the matrices are computed anew on each call.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <functional>

#include "engine/scene/Object.h"

namespace eng {

namespace {
Object* findByName(Object* o, const std::string& n) {
    if (o->name == n) return o;
    for (Object* c : o->Children())
        if (Object* f = findByName(c, n)) return f;
    return nullptr;
}
}  // namespace

void SkinnedMeshRenderer::findBones() {
    bones.clear();
    bonesFor = mesh;
    if (!mesh) return;
    Object* top = rootBone;
    if (!top) {
        top = &object();
        while (top->Parent()) top = top->Parent();
    }
    for (const std::string& jn : mesh->jointNames) bones.push_back(findByName(top, jn));
}

const std::vector<Object*>& SkinnedMeshRenderer::Bones() {
    if (bonesFor != mesh) findBones();
    return bones;
}

const std::vector<glm::mat4>& SkinnedMeshRenderer::JointMatrices() {
    const std::vector<Object*>& b = Bones();
    jointMatrices.assign(b.size(), glm::mat4(1.0f));
    // Joint matrices are relative to this object, so the shader applies the usual model matrix.
    glm::mat4 toLocal = glm::inverse(object().WorldMatrix());
    for (size_t i = 0; i < b.size(); ++i) {
        // Such a joint keeps the identity set above. Without a mesh the bone list is empty, so
        // mesh is not dereferenced here.
        if (!b[i] || i >= mesh->inverseBindMatrices.size()) continue;
        jointMatrices[i] = toLocal * b[i]->WorldMatrix() * mesh->inverseBindMatrices[i];
    }
    return jointMatrices;
}

}  // namespace eng
