#pragma once
#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace eng {

// A mesh deformed by a skeleton of scene objects (a glTF skin). The bones are the objects
// below `rootBone` (or below this object's top ancestor) named like the mesh's joints; an
// animation moves them and the vertex shader follows.
class SkinnedMeshRenderer : public MeshRenderer {
    SH_COMPONENT(SkinnedMeshRenderer)
public:
    Object* rootBone = nullptr;

    static constexpr int MaxJoints = 60;

    static void Reflect(Fields<SkinnedMeshRenderer>& f) {
        f.Base<MeshRenderer>().Field("rootBone", &SkinnedMeshRenderer::rootBone);
    }

    // Joint matrices (bone world matrix x inverse bind), relative to this object, for the shader.
    // Bones not found keep the bind pose.
    const std::vector<glm::mat4>& JointMatrices();
    // The bone objects in joint order (nullptr for a joint whose node was not found).
    const std::vector<Object*>& Bones();

private:
    void findBones();
    std::vector<Object*> bones;
    std::vector<glm::mat4> jointMatrices;
    const Mesh* bonesFor = nullptr;
};

}  // namespace eng
