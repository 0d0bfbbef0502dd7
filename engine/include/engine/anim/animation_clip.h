// An animation clip: keyframed tracks over time, and named events at set times. Played by an Animator.
//
// A track animates one number of the animator's object or of a descendant (`path`, "" for the object
// itself, "Stars/Star1" below it). Its `property` is one of
//   "position.x" "position.y" "position.z"   local position
//   "rotation.x" "rotation.y" "rotation.z"   local rotation, degrees
//   "scale.x" "scale.y" "scale.z"            local scale
//   "active"                                 the object's active flag (on above 0.5)
//   "Type.field"                             a number, integer or on/off field of a registered component
//   "Type.field.x" (.y .z)                   one axis of a [x, y] or [x, y, z] field
//   "Type.field.r" (.g .b .a)                one channel of a colour field ("Image.color.a")
// On/off and whole-number properties hold the value of the last key passed (stepped); the others follow
// the curve. An event calls, on the animator's object, the action named by `function` when the clip's
// time reaches `time` — once per pass.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/reflection.h"

namespace qv {

struct AnimationTrack {
    std::string path;
    std::string property;
    AnimationCurve curve;

    template <class F>
    static void Reflect(F& f) {
        f.Field("path", &AnimationTrack::path);
        f.Field("property", &AnimationTrack::property);
        f.Field("curve", &AnimationTrack::curve);
    }
};

struct AnimationEvent {
    float time = 0.0f;
    std::string function;

    template <class F>
    static void Reflect(F& f) {
        f.Field("time", &AnimationEvent::time, "s");
        f.Field("function", &AnimationEvent::function);
    }
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds; 0 takes the last key or event
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    // The clip's length: `length`, or the time of its last key or event.
    float Duration() const;

    template <class F>
    static void Reflect(F& f) {
        f.Field("name", &AnimationClip::name);
        f.Field("length", &AnimationClip::length, "s");
        f.Field("loop", &AnimationClip::loop);
        f.Field("tracks", &AnimationClip::tracks);
        f.Field("events", &AnimationClip::events);
    }
};

}  // namespace qv
