#pragma once
#include <vector>

#include "engine/scene/Reflect.h"

namespace eng {

enum class CurveWrap { Clamp, Loop, PingPong };

// A curve of keys with tangents (cubic Hermite between keys), evaluated at any time; outside its
// keys it clamps, repeats or ping-pongs as authored.
// Data: {"keys": [[time, value, inTangent, outTangent], ...], "preWrap": "Clamp", "postWrap": "Loop"}
// (a key may also be [time, value]: flat tangents).
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

struct AnimationCurve {
    std::vector<CurveKey> keys;
    CurveWrap preWrap = CurveWrap::Clamp;
    CurveWrap postWrap = CurveWrap::Clamp;

    float Evaluate(float t) const;
    static AnimationCurve Constant(float value);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
};

template <>
struct Codec<CurveKey> {
    static void Read(const Json& v, CurveKey& out, LoadContext& ctx);
};
template <>
struct Codec<AnimationCurve> {
    static void Read(const Json& v, AnimationCurve& out, LoadContext& ctx);
};

}  // namespace eng

SH_ENUM(eng::CurveWrap, "Clamp", "Loop", "PingPong");
