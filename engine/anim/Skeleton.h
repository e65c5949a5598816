#pragma once
#include <glm/mat4x4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Pose.h"
#include "engine/assets/Asset.h"

namespace eng {

// The joints of a glTF skin: names, parents and rest (bind-time local) poses. "meshes/people/body.gltf" is the file's
// first skin, "#Rig" a skin by name. An animator with a skeleton resets the bones a clip does not key to their rest
// pose.
class Skeleton : public Asset {
public:
    struct Joint {
        std::string name;
        int parent = -1;  // index of the parent joint, -1 for a root of the skin
        BonePose rest;
        glm::mat4 inverseBind{1.0f};
    };
    std::vector<Joint> joints;

    int Find(const std::string& jointName) const;

    static std::unique_ptr<Skeleton> LoadGltf(const std::string& name);
};

}  // namespace eng
