/*
 * Samples keyframed bone channels into poses, and builds such clips from the animations of a glTF
 * file. LoadGltf checks every channel it keeps, its key order and value counts, and the sampling
 * code then indexes keys without checking again. A sample goes from Sample through apply to
 * evaluate, which finds the key pair with locate and then copies, blends or splines the values.
 * Sampling writes into the caller's pose and changes nothing in the clip.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/gltf/GltfFile.h"

namespace eng {

namespace {
// Index k of the last key with times[k] <= t (0 before the first key), and the fraction
// towards key k + 1.
void locate(const std::vector<float>& times, float t, size_t& k, float& f) {
    const size_t n = times.size();
    // The size test comes first because front() must not be called on an empty list. A zero
    // fraction, here and past the last key, makes evaluate copy key k and never touch key k + 1.
    if (n < 2 || t <= times.front()) {
        k = 0;
        f = 0.0f;
        return;
    }
    if (t >= times.back()) {
        k = n - 1;
        f = 0.0f;
        return;
    }
    // t now lies strictly between the first and last key, so the first later key exists and has
    // one before it. With times {0, 0.5, 2} and t = 1.25, it points at index 2, so k = 1 and f =
    // 0.75 / 1.5 = 0.5.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    k = size_t(it - times.begin()) - 1;
    const float span = times[k + 1] - times[k];
    f = span > 0.0f ? (t - times[k]) / span : 0.0f;
}

// A cubic-spline key stores in-tangent, value and out-tangent, N floats each, so its value sits in
// the middle. For N = 3, key 2 starts at float 18 and its value is floats 21 to 23.
template <int N>
void readKey(const ClipChannel& c, size_t key, float* out) {
    const size_t stride = c.interpolation == ClipChannel::Interpolation::CubicSpline ? size_t(3 * N) : size_t(N);
    const size_t offset = c.interpolation == ClipChannel::Interpolation::CubicSpline ? size_t(N) : 0;
    const float* p = c.values.data() + key * stride + offset;
    for (int i = 0; i < N; ++i) out[i] = p[i];
}

// Hermite between keys k and k+1 of a cubic-spline channel (tangents scaled by the key span).
template <int N>
void cubic(const ClipChannel& c, size_t k, float f, float* out) {
    const float* a = c.values.data() + k * size_t(3 * N);
    const float* b = a + 3 * N;
    const float span = c.times[k + 1] - c.times[k];
    const float f2 = f * f;
    const float f3 = f2 * f;
    // At f = 0.5 the weights are 0.5, 0.125, 0.5 and -0.125. With v0 = 0, v1 = 10, span = 2, out0
    // = 4 and in1 = 0, the result is 1 + 5 = 6.
    const float h00 = 2 * f3 - 3 * f2 + 1;
    const float h10 = f3 - 2 * f2 + f;
    const float h01 = -2 * f3 + 3 * f2;
    const float h11 = f3 - f2;
    for (int i = 0; i < N; ++i) {
        const float v0 = a[N + i];
        const float out0 = a[2 * N + i];
        const float v1 = b[N + i];
        const float in1 = b[i];
        out[i] = h00 * v0 + h10 * span * out0 + h01 * v1 + h11 * span * in1;
    }
}

template <int N>
void evaluate(const ClipChannel& c, float t, float* out) {
    size_t k = 0;
    float f = 0.0f;
    locate(c.times, t, k, f);
    // Step holds key k until the next key's time. The zero fraction must be caught before the
    // blends below, which read key k + 1 and would run past the end on the last key.
    if (f <= 0.0f || c.interpolation == ClipChannel::Interpolation::Step) {
        readKey<N>(c, k, out);
        return;
    }
    if (c.interpolation == ClipChannel::Interpolation::CubicSpline) {
        cubic<N>(c, k, f, out);
        return;
    }
    float a[N];
    float b[N];
    readKey<N>(c, k, a);
    readKey<N>(c, k + 1, b);
    if constexpr (N == 4) {
        // Keys hold x, y, z, w, but this constructor takes w first.
        glm::quat qa(a[3], a[0], a[1], a[2]);
        glm::quat qb(b[3], b[0], b[1], b[2]);
        // q and -q are the same rotation, so flipping qb on a negative dot product keeps the turn
        // on the shorter arc.
        glm::quat q = glm::slerp(qa, glm::dot(qa, qb) < 0.0f ? -qb : qb, f);
        out[0] = q.x;
        out[1] = q.y;
        out[2] = q.z;
        out[3] = q.w;
    } else {
        for (int i = 0; i < N; ++i) out[i] = a[i] + (b[i] - a[i]) * f;
    }
}

// Overwrites only the part of the pose this channel drives.
void apply(const ClipChannel& c, float t, BonePose& p) {
    switch (c.path) {
        case ClipChannel::Path::Translation:
            evaluate<3>(c, t, &p.position.x);
            break;
        case ClipChannel::Path::Scale:
            evaluate<3>(c, t, &p.scale.x);
            break;
        case ClipChannel::Path::Rotation: {
            float q[4];
            evaluate<4>(c, t, q);
            glm::quat r(q[3], q[0], q[1], q[2]);
            // The spline blends the four components separately, so its result need not be unit
            // length. A near-zero one can't be normalised and becomes the identity.
            const float len = glm::length(r);
            p.rotation = len > 1e-8f ? r / len : glm::quat(1, 0, 0, 0);
            break;
        }
    }
}
}  // namespace

// Here pose is indexed in the clip's own bone order. Bones without a channel keep what the caller
// put there, and t is held at the end keys, not looped.
void AnimationClip::Sample(float t, std::span<BonePose> pose) const {
    for (const ClipChannel& c : channels)
        if (size_t(c.bone) < pose.size()) apply(c, t, pose[size_t(c.bone)]);
}

// map turns a clip bone index into a pose index, and a negative entry drops the bone: with {2,
// -1}, bone 0 writes pose[2] and bone 1 is skipped.
void AnimationClip::Sample(float t, std::span<BonePose> pose, std::span<const int> map) const {
    for (const ClipChannel& c : channels) {
        if (size_t(c.bone) >= map.size()) continue;
        const int target = map[size_t(c.bone)];
        if (target >= 0 && size_t(target) < pose.size()) apply(c, t, pose[size_t(target)]);
    }
}

std::unique_ptr<AnimationClip> AnimationClip::LoadGltf(const std::string& name) {
    std::string file;
    std::string part;
    gltf::SplitName(name, file, part);
    std::shared_ptr<const gltf::Model> model = gltf::Parse(file);
    const gltf::Model& m = *model;
    if (m.animations.empty()) throw AssetError(file + ": the file has no animations");
    int index = -1;
    if (part.empty()) index = 0;
    for (size_t i = 0; i < m.animations.size() && index < 0; ++i)
        if (m.animations[i].name == part) index = int(i);
    // Names are tried before numbers, so an animation actually named "2" wins over the one at
    // index 2.
    if (index < 0 && gltf::AllDigits(part) && std::stoul(part) < m.animations.size()) index = int(std::stoul(part));
    if (index < 0) throw AssetError(file + ": no animation named '" + part + "'");
    const tinygltf::Animation& a = m.animations[size_t(index)];
    const std::string where = "animation '" + (a.name.empty() ? std::to_string(index) : a.name) + "'";

    auto clip = std::make_unique<AnimationClip>();
    clip->name = name;
    for (const tinygltf::AnimationChannel& ch : a.channels) {
        ClipChannel c;
        if (ch.target_path == "translation")
            c.path = ClipChannel::Path::Translation;
        else if (ch.target_path == "rotation")
            c.path = ClipChannel::Path::Rotation;
        else if (ch.target_path == "scale")
            c.path = ClipChannel::Path::Scale;
        else
            continue;  // morph weights: not used by our rigs
        if (ch.target_node < 0 || ch.target_node >= int(m.nodes.size()))
            throw AssetError(file + ": " + where + ": a channel targets no node");
        if (ch.sampler < 0 || ch.sampler >= int(a.samplers.size()))
            throw AssetError(file + ": " + where + ": a channel has no sampler");
        const tinygltf::AnimationSampler& s = a.samplers[size_t(ch.sampler)];
        if (s.interpolation == "STEP")
            c.interpolation = ClipChannel::Interpolation::Step;
        else if (s.interpolation == "CUBICSPLINE")
            c.interpolation = ClipChannel::Interpolation::CubicSpline;
        else
            c.interpolation = ClipChannel::Interpolation::Linear;
        int comps = 0;
        c.times = gltf::ReadFloats(m, s.input, comps, file, where + " input");
        if (comps != 1) throw AssetError(file + ": " + where + ": key times must be scalars");
        // locate's binary search needs ascending times; equal neighbours are allowed.
        for (size_t i = 1; i < c.times.size(); ++i)
            if (c.times[i] < c.times[i - 1]) throw AssetError(file + ": " + where + ": key times go backwards");
        c.values = gltf::ReadFloats(m, s.output, comps, file, where + " output");
        const int want = c.path == ClipChannel::Path::Rotation ? 4 : 3;
        if (comps != want)
            throw AssetError(file + ": " + where + ": " + ch.target_path + " keys need " + std::to_string(want) +
                             " components");
        // A cubic rotation takes 4 * 3 = 12 floats per key, so 5 keys need exactly 60.
        const size_t perKey = size_t(want) * (c.interpolation == ClipChannel::Interpolation::CubicSpline ? 3 : 1);
        if (c.times.empty() || c.values.size() != c.times.size() * perKey)
            throw AssetError(file + ": " + where + ": key values do not match the key times");
        const std::string& bone = m.nodes[size_t(ch.target_node)].name;
        auto it = std::find(clip->bones.begin(), clip->bones.end(), bone);
        // For a new bone, find returns end(), whose distance is the index push_back is about to
        // fill. This must be computed first, since push_back can invalidate the iterator. Channels
        // naming the same bone share one index.
        c.bone = int(it - clip->bones.begin());
        if (it == clip->bones.end()) clip->bones.push_back(bone);
        // Read the last key time before the channel is moved away; the clip lasts as long as its
        // longest channel.
        clip->length = std::max(clip->length, c.times.back());
        clip->channels.push_back(std::move(c));
    }
    return clip;
}

void AnimationClip::ClearCache() {
    gltf::ClearCache();
}

}  // namespace eng
