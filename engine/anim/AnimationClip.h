#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/Pose.h"
#include "engine/assets/Asset.h"

namespace eng {

// One animated property of one bone over time.
struct ClipChannel {
    enum class Path { Translation, Rotation, Scale };
    enum class Interpolation { Linear, Step, CubicSpline };
    int bone = 0;  // index into AnimationClip::bones
    Path path = Path::Translation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;  // ascending key times (seconds)
    // Per key: 3 (translation, scale) or 4 (rotation x, y, z, w) floats; cubic splines store
    // in-tangent, value, out-tangent per key, as glTF does.
    std::vector<float> values;
};

// An animation clip: keyed translations, rotations and scales of bones named like scene nodes.
// Loaded from a glTF animation: "meshes/people/animations.gltf#SillyDance1" (by animation name,
// or "#3" by index). Linear rotations are spherical, step keys hold until the next key, cubic
// splines follow glTF's Hermite form. Before the first key a channel holds its first value,
// after the last its last.
class AnimationClip : public Asset {
public:
    std::vector<std::string> bones;  // target node names, each once
    std::vector<ClipChannel> channels;
    float length = 0.0f;  // the last key time of any channel (seconds)

    // Writes the animated parts of the pose at time t (seconds, not wrapped) into pose[bone]
    // (indexed like `bones`); parts the clip does not animate are left as they are.
    void Sample(float t, std::span<BonePose> pose) const;
    // The same, with the clip's bones mapped to other indices: pose[map[bone]], -1 skips.
    void Sample(float t, std::span<BonePose> pose, std::span<const int> map) const;

    static std::unique_ptr<AnimationClip> LoadGltf(const std::string& name);
    // Forgets parsed glTF files (a cache of the loader).
    static void ClearCache();
};

}  // namespace eng
