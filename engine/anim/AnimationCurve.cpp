/*
 * Evaluates keyed curves and reads them from JSON. Evaluate folds a time outside the keys back
 * into their range by the wrap mode of that side, finds the two keys around it and blends them
 * with a cubic Hermite. The search relies on ascending key times: the codec rejects unordered
 * keys, while code that fills the keys directly must keep the order itself.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Loop and PingPong measure time from the first key, so the range need not begin at 0. PingPong
// over keys 0 to 2 has a period of 4: t = 3 gives u = 3, past the end, and folds back to 1.
float wrapTime(float t, float start, float end, CurveWrap wrap) {
    float len = end - start;
    if (len <= 0.0f) return start;
    switch (wrap) {
        case CurveWrap::Clamp:
            return std::clamp(t, start, end);
        case CurveWrap::Loop: {
            float u = std::fmod(t - start, len);
            // fmod keeps the sign of its dividend, so times before the first key come out negative
            // and need one more length.
            if (u < 0) u += len;
            return start + u;
        }
        case CurveWrap::PingPong: {
            float u = std::fmod(t - start, 2.0f * len);
            if (u < 0) u += 2.0f * len;
            return start + (u <= len ? u : 2.0f * len - u);
        }
    }
    return t;
}
}  // namespace

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1) return keys[0].value;
    const float start = keys.front().time, end = keys.back().time;
    if (t < start)
        t = wrapTime(t, start, end, preWrap);
    else if (t > end)
        t = wrapTime(t, start, end, postWrap);
    // Finds the first key strictly later than t. When several keys share a time, the last of them
    // becomes the left key, so the curve jumps there.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
    if (it == keys.begin()) return keys.front().value;
    if (it == keys.end()) return keys.back().value;
    const CurveKey& a = *(it - 1);
    const CurveKey& b = *it;
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time, hence the factor dt. Halfway between (0, 0) and (2, 4)
    // with slopes of 2 this gives 0 + 0.5 + 2 - 0.5 = 2, the straight line.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::Constant(float value) {
    AnimationCurve c;
    c.keys = {{0.0f, value, 0.0f, 0.0f}, {1.0f, value, 0.0f, 0.0f}};
    return c;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so they get flat tangents.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    AnimationCurve c;
    c.keys = {{t0, v0, slope, slope}, {t1, v1, slope, slope}};
    return c;
}

void Codec<CurveKey>::Read(const Json& v, CurveKey& out, LoadContext& ctx) {
    if (!v.is_array() || (v.size() != 2 && v.size() != 4)) ctx.Fail("a key is [time, value] or [time, value, in, out]");
    float f[4] = {0, 0, 0, 0};
    ReadVec(v, f, int(v.size()), ctx);
    out = {f[0], f[1], f[2], f[3]};
}

void Codec<AnimationCurve>::Read(const Json& v, AnimationCurve& out, LoadContext& ctx) {
    if (!v.is_object() || !v.contains("keys")) ctx.Fail("a curve is {\"keys\": [...]}");
    Codec<std::vector<CurveKey>>::Read(v["keys"], out.keys, ctx);
    // Equal neighbouring times pass; they author a jump.
    for (size_t i = 1; i < out.keys.size(); ++i)
        if (out.keys[i].time < out.keys[i - 1].time) ctx.Fail("curve keys must be in time order");
    if (v.contains("preWrap")) Codec<CurveWrap>::Read(v["preWrap"], out.preWrap, ctx);
    if (v.contains("postWrap")) Codec<CurveWrap>::Read(v["postWrap"], out.postWrap, ctx);
}

}  // namespace eng
