/*
 * Evaluates keyframe curves, smoothly or in steps, and builds and loads them. Both evaluators
 * first bring a time outside the keys back in by the curve's wrap mode, then find the surrounding
 * keys by binary search. That search needs the keys in increasing time order: AddKey keeps sorted
 * keys sorted, and reading from data refuses keys that are not.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

// Maps a time outside [start, end] back inside it for the looping and ping-pong wraps.
float WrapTime(float time, float start, float end, CurveWrap wrap) {
    const float span = end - start;
    // Clamped times are returned as they are; the callers' own end handling then picks the first
    // or last key.
    if (wrap == CurveWrap::Clamp || span <= 0.0f) return time;
    if (wrap == CurveWrap::Loop) {
        float r = std::fmod(time - start, span);
        // fmod keeps the sign of its first argument. With keys from 0 to 2, time -0.5 gives -0.5,
        // and adding the span gives 1.5.
        if (r < 0.0f) r += span;
        return start + r;
    }
    float r = std::fmod(time - start, 2.0f * span);
    if (r < 0.0f) r += 2.0f * span;
    // The second half of the double span runs backwards: with keys from 0 to 2, time 3 gives r = 3
    // and is read at 4 - 3 = 1.
    return start + (r <= span ? r : 2.0f * span - r);
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1) return keys.front().value;
    const float start = keys.front().time, end = keys.back().time;
    if (time < start) time = WrapTime(time, start, end, preWrap);
    if (time > end) time = WrapTime(time, start, end, postWrap);
    // These two checks serve clamped times and also leave `time` strictly between the end keys, so
    // the search below finds a key on both sides.
    if (time <= start) return keys.front().value;
    if (time >= end) return keys.back().value;

    // First key strictly after `time`; the segment is [hi - 1, hi].
    auto hi = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(hi - 1);
    const Keyframe& b = *hi;
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    const float s = (time - a.time) / dt;
    if (linear) return a.value + (b.value - a.value) * s;

    // Cubic Hermite basis: p(s) = h00 p0 + h10 dt m0 + h01 p1 + h11 dt m1, s in 0..1.
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes in value per unit of time, so dt scales them to the segment. Halfway
    // between values 0 and 10 with flat tangents, h01 is 0.5 and the result is 5.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float AnimationCurve::EvaluateStepped(float time) const {
    if (keys.empty()) return 0.0f;
    const float start = keys.front().time, end = keys.back().time;
    if (time < start) time = WrapTime(time, start, end, preWrap);
    if (time > end) time = WrapTime(time, start, end, postWrap);
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    // The key at or before `time` holds. Past the last key the search returns end(), and the one
    // before it is the last key.
    return after == keys.begin() ? keys.front().value : (after - 1)->value;
}

void AnimationCurve::AddKey(Keyframe key) {
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    // A key at exactly the same time is replaced, because two keys may not share a time.
    if (at != keys.end() && at->time == key.time)
        *at = key;
    else
        keys.insert(at, key);
}

int AnimationCurve::FirstUnsortedKey() const {
    // Written as a negated "greater" so that equal times and NaN are caught too. Times 0, 0.5, 0.5
    // give index 2.
    for (size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i].time > keys[i - 1].time)) return static_cast<int>(i);
    return -1;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    // Both tangents equal to the line's slope make the cubic a straight line; equal times get
    // slope 0 instead of a division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    c.keys = {{t0, v0, slope, slope}, {t1, v1, slope, slope}};
    return c;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    c.keys = {{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}};
    return c;
}

AnimationCurve AnimationCurve::Constant(float value) {
    AnimationCurve c;
    c.keys = {{0.0f, value, 0.0f, 0.0f}};
    return c;
}

bool FieldCodec<AnimationCurve>::Read(const Json& j, AnimationCurve& out, ReadContext& ctx) {
    // Works on a copy, so a failed read leaves `out` as it was.
    AnimationCurve curve = out;
    if (!FieldTableOf<AnimationCurve>().Read(&curve, j, ctx)) return false;
    if (int bad = curve.FirstUnsortedKey(); bad >= 0) {
        ctx.PushKey("keys");
        ctx.PushIndex(static_cast<size_t>(bad));
        ctx.Fail("key at time " + std::to_string(curve.keys[bad].time) +
                 " is not after the key before it; keys must be in increasing time order");
        // One Pop for the index and one for the key, putting the context's path back as it was.
        ctx.Pop();
        ctx.Pop();
        return false;
    }
    out = std::move(curve);
    return true;
}

}  // namespace qv
