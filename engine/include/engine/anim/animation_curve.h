// A keyframed function of one variable: the response curves of the bike, the easing of a ride along a
// spline, the tracks of an animation clip.
//
// Between two keys the value follows a cubic Hermite segment through both keys with the left key's out
// tangent and the right key's in tangent (slopes in value per unit of time). Before the first key and after
// the last the curve is clamped, loops, or ping-pongs. A curve with `linear` set ignores the tangents and
// joins the keys with straight lines. No keys reads 0; one key reads its value everywhere.
//
// In a template:
//   {"keys": [{"time": 0, "value": 0, "outTangent": 2}, {"time": 1, "value": 1, "inTangent": 0}],
//    "preWrap": "clamp", "postWrap": "loop", "linear": false}
// Keys must be in increasing time order; a load with keys out of order fails naming the key.
#pragma once

#include <array>
#include <vector>

#include "engine/reflection.h"

namespace qv {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key

    template <class F>
    static void Reflect(F& f) {
        f.Field("time", &Keyframe::time, "s");
        f.Field("value", &Keyframe::value);
        f.Field("inTangent", &Keyframe::inTangent);
        f.Field("outTangent", &Keyframe::outTangent);
    }
};

enum class CurveWrap { Clamp, Loop, PingPong };

template <>
struct EnumNames<CurveWrap> {
    static constexpr std::array<NamedValue<CurveWrap>, 3> names{
        {{CurveWrap::Clamp, "clamp"}, {CurveWrap::Loop, "loop"}, {CurveWrap::PingPong, "pingPong"}}};
};

struct AnimationCurve {
    std::vector<Keyframe> keys;
    CurveWrap preWrap = CurveWrap::Clamp;
    CurveWrap postWrap = CurveWrap::Clamp;
    bool linear = false;

    // The value at `time`. Cost: a binary search over the keys and one cubic.
    float Evaluate(float time) const;
    // The value of the last key at or before `time` (the first key's before it), wrapped like Evaluate:
    // how on/off and whole-number properties are animated.
    float EvaluateStepped(float time) const;

    // Keeps the keys sorted: a key at the time of an existing one replaces it.
    void AddKey(Keyframe key);
    float startTime() const { return keys.empty() ? 0.0f : keys.front().time; }
    float endTime() const { return keys.empty() ? 0.0f : keys.back().time; }
    // First key out of time order, or -1 when the keys are sorted.
    int FirstUnsortedKey() const;

    // A straight line from (t0, v0) to (t1, v1), clamped outside.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends (zero tangents): a smooth start and stop.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float value);

    template <class F>
    static void Reflect(F& f) {
        f.Field("keys", &AnimationCurve::keys);
        f.Field("preWrap", &AnimationCurve::preWrap);
        f.Field("postWrap", &AnimationCurve::postWrap);
        f.Field("linear", &AnimationCurve::linear);
    }
};

// Reads the fields, then refuses keys out of time order.
template <>
struct FieldCodec<AnimationCurve> {
    static const char* TypeName() { return "curve"; }
    static Json Write(const AnimationCurve& v, WriteContext& w) {
        return FieldTableOf<AnimationCurve>().Write(&v, w);
    }
    static bool Read(const Json& j, AnimationCurve& out, ReadContext& ctx);
};

}  // namespace qv
