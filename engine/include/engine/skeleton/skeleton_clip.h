// One named animation of a skeleton: keyed timelines per bone (rotate, translate, scale) and per slot
// (colour, shown attachment), and events at set times.
//
// Bone keys are relative to the setup pose: a rotate value adds degrees to the bone's rotation, a translate
// value adds to its position, a scale value multiplies its scale. Between a key and the next the value
// follows the key's `curve`: "linear" (the default), "stepped" (hold until the next key), an easing name of
// the tweens ("inOutSine", "outBack"...) or a cubic Bezier [cx1, cy1, cx2, cy2] on time and value, both
// 0..1 across the segment. Before the first key a timeline holds the first key's value, after the last the
// last key's.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/easing.h"
#include "engine/math.h"
#include "engine/reflection.h"

namespace qv {

struct KeyCurve {
    enum class Kind { Linear, Stepped, Eased, Bezier };
    Kind kind = Kind::Linear;
    Ease ease = Ease::Linear;
    float cx1 = 0.0f, cy1 = 0.0f, cx2 = 1.0f, cy2 = 1.0f;

    // Progress 0..1 across a segment in, blend factor towards the next key out.
    float Apply(float t) const;
};

template <>
struct FieldCodec<KeyCurve> {
    static const char* TypeName() { return "curve"; }
    static Json Write(const KeyCurve& c, WriteContext&);
    static bool Read(const Json& j, KeyCurve& out, ReadContext& ctx);
};

struct FloatKey {
    float time = 0.0f;
    float value = 0.0f;
    KeyCurve curve;

    template <class F>
    static void Reflect(F& f) {
        f.Field("time", &FloatKey::time, "s");
        f.Field("value", &FloatKey::value);
        f.Field("curve", &FloatKey::curve);
    }
};

struct Vec2Key {
    float time = 0.0f;
    Vec2 value;
    KeyCurve curve;

    template <class F>
    static void Reflect(F& f) {
        f.Field("time", &Vec2Key::time, "s");
        f.Field("value", &Vec2Key::value);
        f.Field("curve", &Vec2Key::curve);
    }
};

struct ColorKey {
    float time = 0.0f;
    Color color = Color::White();
    KeyCurve curve;

    template <class F>
    static void Reflect(F& f) {
        f.Field("time", &ColorKey::time, "s");
        f.Field("color", &ColorKey::color);
        f.Field("curve", &ColorKey::curve);
    }
};

// The slot shows `name` from `time` on ("" hides it).
struct AttachmentKey {
    float time = 0.0f;
    std::string name;

    template <class F>
    static void Reflect(F& f) {
        f.Field("time", &AttachmentKey::time, "s");
        f.Field("name", &AttachmentKey::name);
    }
};

struct BoneTimeline {
    std::string bone;
    std::vector<FloatKey> rotate;    // degrees added to the setup rotation
    std::vector<Vec2Key> translate;  // metres added to the setup position
    std::vector<Vec2Key> scale;      // multiplies the setup scale

    template <class F>
    static void Reflect(F& f) {
        f.Field("bone", &BoneTimeline::bone);
        f.Field("rotate", &BoneTimeline::rotate);
        f.Field("translate", &BoneTimeline::translate);
        f.Field("scale", &BoneTimeline::scale);
    }
};

struct SlotTimeline {
    std::string slot;
    std::vector<ColorKey> color;  // replaces the slot's colour (alpha fades it)
    std::vector<AttachmentKey> attachment;

    template <class F>
    static void Reflect(F& f) {
        f.Field("slot", &SlotTimeline::slot);
        f.Field("color", &SlotTimeline::color);
        f.Field("attachment", &SlotTimeline::attachment);
    }
};

// Something the animation tells the game at a moment (a rev sound, a dust puff).
struct SkeletonEvent {
    float time = 0.0f;
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;

    template <class F>
    static void Reflect(F& f) {
        f.Field("time", &SkeletonEvent::time, "s");
        f.Field("name", &SkeletonEvent::name);
        f.Field("int", &SkeletonEvent::intValue);
        f.Field("float", &SkeletonEvent::floatValue);
        f.Field("string", &SkeletonEvent::stringValue);
    }
};

struct SkeletonClip {
    std::string name;
    float duration = 0.0f;  // seconds; 0 takes the time of the last key or event
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<SkeletonEvent> events;  // in time order

    // The clip's length: `duration`, or the time of its last key or event.
    float Duration() const;

    template <class F>
    static void Reflect(F& f) {
        f.Field("name", &SkeletonClip::name);
        f.Field("duration", &SkeletonClip::duration, "s");
        f.Field("bones", &SkeletonClip::bones);
        f.Field("slots", &SkeletonClip::slots);
        f.Field("events", &SkeletonClip::events);
    }
};

// Crossfade time between two named animations on a track, overriding the document's default.
struct MixData {
    std::string from;
    std::string to;
    float duration = 0.2f;

    template <class F>
    static void Reflect(F& f) {
        f.Field("from", &MixData::from);
        f.Field("to", &MixData::to);
        f.Field("duration", &MixData::duration, "s");
    }
};

// Values of a timeline at a time (keys in time order, at least one).
float SampleKeys(const std::vector<FloatKey>& keys, float time);
Vec2 SampleKeys(const std::vector<Vec2Key>& keys, float time);
Color SampleKeys(const std::vector<ColorKey>& keys, float time);
// The attachment name of the last key at or before `time`; the first key's before it.
const std::string& SampleKeys(const std::vector<AttachmentKey>& keys, float time);

}  // namespace qv
