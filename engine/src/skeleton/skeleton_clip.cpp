/*
 * Evaluates keyframe curves and samples the key lists of an animation clip at a given time, and
 * converts curves to and from JSON. A sample first finds the segment holding the time, then bends
 * the progress through the curve of the segment's starting key, then blends the two neighbouring
 * values. Attachment keys skip the blend and hold their name until the next key. The searches rely
 * on keys sorted by time and on lists that are not empty.
 */
#include "engine/skeleton/skeleton_clip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qv {

namespace {

struct EaseName {
    Ease ease;
    const char* name;
};

constexpr std::array<EaseName, 19> EASE_NAMES{{{Ease::Linear, "linear"},
                                               {Ease::InQuad, "inQuad"},
                                               {Ease::OutQuad, "outQuad"},
                                               {Ease::InOutQuad, "inOutQuad"},
                                               {Ease::InCubic, "inCubic"},
                                               {Ease::OutCubic, "outCubic"},
                                               {Ease::InOutCubic, "inOutCubic"},
                                               {Ease::InSine, "inSine"},
                                               {Ease::OutSine, "outSine"},
                                               {Ease::InOutSine, "inOutSine"},
                                               {Ease::InBack, "inBack"},
                                               {Ease::OutBack, "outBack"},
                                               {Ease::InOutBack, "inOutBack"},
                                               {Ease::InElastic, "inElastic"},
                                               {Ease::OutElastic, "outElastic"},
                                               {Ease::InOutElastic, "inOutElastic"},
                                               {Ease::InBounce, "inBounce"},
                                               {Ease::OutBounce, "outBounce"},
                                               {Ease::InOutBounce, "inOutBounce"}}};

// One coordinate of a cubic Bezier from 0 to 1 with control values a and b.
float Bezier1(float a, float b, float s) {
    float u = 1.0f - s;
    // The end points 0 and 1 are fixed, so the term for the start drops out. With a = 0, b = 1 and
    // s = 0.5 this gives 0 + 0.375 + 0.125 = 0.5.
    return 3.0f * u * u * s * a + 3.0f * u * s * s * b + s * s * s;
}

// Finds the curve parameter whose x is `t` (x is monotonic for control x in 0..1), by bisection: twenty
// halvings are below a millionth of a segment, and a segment is rarely more than a second.
float BezierAt(const KeyCurve& c, float t) {
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < 20; ++i) {
        float mid = 0.5f * (lo + hi);
        // x grows with the parameter, so an x below t means the answer lies in the upper half.
        if (Bezier1(c.cx1, c.cx2, mid) < t)
            lo = mid;
        else
            hi = mid;
    }
    // The y controls have no range limit, unlike the x controls, so the result may leave 0..1 and
    // overshoot the key values.
    return Bezier1(c.cy1, c.cy2, 0.5f * (lo + hi));
}

// The key starting the segment that holds `time`, and the eased progress across it (0 at or outside the
// ends).
template <class K>
std::pair<size_t, float> Locate(const std::vector<K>& keys, float time) {
    // front() and back() need at least one key. These two exits also guarantee that the search
    // below finds a later key, so keys[i + 1] exists.
    if (time <= keys.front().time) return {0, 0.0f};
    if (time >= keys.back().time) return {keys.size() - 1, 0.0f};
    // Finds the first key strictly later than time; the one before it starts the segment. For keys
    // at 0, 1 and 3 and time 2, next is index 2, i is 1, the span is 2 and t is 0.5. Where inner
    // keys share a time, the last of them starts the segment, which makes an instant jump.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
    size_t i = static_cast<size_t>(next - keys.begin()) - 1;
    float span = keys[i + 1].time - keys[i].time;
    float t = span > 0.0f ? (time - keys[i].time) / span : 1.0f;
    return {i, keys[i].curve.Apply(t)};
}

}  // namespace

float KeyCurve::Apply(float t) const {
    t = Clamp01(t);
    switch (kind) {
        case Kind::Linear:
            return t;
        case Kind::Stepped:
            // Holds the starting value for the whole segment; the jump comes only at full
            // progress.
            return t >= 1.0f ? 1.0f : 0.0f;
        case Kind::Eased:
            return ApplyEase(ease, t);
        case Kind::Bezier:
            return BezierAt(*this, t);
    }
    return t;
}

Json FieldCodec<KeyCurve>::Write(const KeyCurve& c, WriteContext&) {
    switch (c.kind) {
        case KeyCurve::Kind::Linear:
            return "linear";
        case KeyCurve::Kind::Stepped:
            return "stepped";
        case KeyCurve::Kind::Eased:
            // The curve is stored by name rather than by enum value, so reordering the enum does
            // not change the files.
            for (const auto& n : EASE_NAMES)
                if (n.ease == c.ease) return n.name;
            return "linear";
        case KeyCurve::Kind::Bezier:
            return Json::array({c.cx1, c.cy1, c.cx2, c.cy2});
    }
    return "linear";
}

bool FieldCodec<KeyCurve>::Read(const Json& j, KeyCurve& out, ReadContext& ctx) {
    if (j.is_array()) {
        if (j.size() != 4 || !std::all_of(j.begin(), j.end(), [](const Json& v) { return v.is_number(); }))
            return ctx.Fail("a Bezier curve is four numbers [cx1, cy1, cx2, cy2]");
        // Filled in a local copy, so out keeps its old value if the range check fails.
        KeyCurve c;
        c.kind = KeyCurve::Kind::Bezier;
        c.cx1 = j[0].get<float>();
        c.cy1 = j[1].get<float>();
        c.cx2 = j[2].get<float>();
        c.cy2 = j[3].get<float>();
        // Time controls outside this range could make x run backwards, and the bisection in
        // BezierAt needs x to rise steadily.
        if (c.cx1 < 0.0f || c.cx1 > 1.0f || c.cx2 < 0.0f || c.cx2 > 1.0f)
            return ctx.Fail("the Bezier's time controls cx1 and cx2 must lie in 0..1");
        out = c;
        return true;
    }
    if (!j.is_string())
        return ctx.Fail(
            "expected a curve name (\"linear\", \"stepped\", an easing) or [cx1, cy1, cx2, cy2], "
            "found " +
            std::string(j.type_name()));
    const std::string name = j.get<std::string>();
    // Tested before the easing table, which also holds "linear", so this name gives the plain
    // Linear kind and not an Eased one.
    if (name == "linear") {
        out = {};
        return true;
    }
    if (name == "stepped") {
        out = {};
        out.kind = KeyCurve::Kind::Stepped;
        return true;
    }
    for (const auto& n : EASE_NAMES)
        if (name == n.name) {
            out = {};
            out.kind = KeyCurve::Kind::Eased;
            out.ease = n.ease;
            return true;
        }
    std::string known = "\"linear\", \"stepped\"";
    // Linear is skipped because the list already starts with it.
    for (const auto& n : EASE_NAMES)
        if (n.ease != Ease::Linear) known += std::string(", \"") + n.name + "\"";
    return ctx.Fail("unknown curve \"" + name + "\" (expected one of " + known + ")");
}

float SkeletonClip::Duration() const {
    // A positive duration in the clip wins, even if keys lie beyond it. Otherwise the latest key
    // decides: a rotation ending at 1.2 and an event at 1.5 give 1.5, and a clip without keys
    // gives 0.
    if (duration > 0.0f) return duration;
    float end = 0.0f;
    // Looking at the last key alone is enough because each list is in time order.
    auto last = [&end](const auto& keys) {
        if (!keys.empty()) end = std::max(end, keys.back().time);
    };
    for (const auto& b : bones) {
        last(b.rotate);
        last(b.translate);
        last(b.scale);
    }
    for (const auto& s : slots) {
        last(s.color);
        last(s.attachment);
    }
    last(events);
    return end;
}

float SampleKeys(const std::vector<FloatKey>& keys, float time) {
    auto [i, t] = Locate(keys, time);
    // Locate reports progress 0 at and beyond the last key, so the blend below does not read past
    // the end.
    if (t <= 0.0f || i + 1 >= keys.size()) return keys[i].value;
    return LerpF(keys[i].value, keys[i + 1].value, t);
}

Vec2 SampleKeys(const std::vector<Vec2Key>& keys, float time) {
    auto [i, t] = Locate(keys, time);
    if (t <= 0.0f || i + 1 >= keys.size()) return keys[i].value;
    return Lerp(keys[i].value, keys[i + 1].value, t);
}

Color SampleKeys(const std::vector<ColorKey>& keys, float time) {
    auto [i, t] = Locate(keys, time);
    if (t <= 0.0f || i + 1 >= keys.size()) return keys[i].color;
    return Lerp(keys[i].color, keys[i + 1].color, t);
}

// A key takes effect exactly at its time, and times before the first key use the first key's name.
// The returned reference points into keys and is valid only as long as that list is unchanged.
const std::string& SampleKeys(const std::vector<AttachmentKey>& keys, float time) {
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AttachmentKey& k) { return t < k.time; });
    return next == keys.begin() ? keys.front().name : (next - 1)->name;
}

}  // namespace qv
