// The data an Animator runs: parameters, clips, states that each play a clip, and transitions between
// them on conditions over the parameters. A plain record, loaded as the `controller` field of an Animator:
//
//   "controller": {
//     "parameters": [{"name": "Get3Star", "type": "trigger"}, {"name": "isGiftUnlock", "type": "bool"},
//                    {"name": "speed", "type": "float", "default": 1}],
//     "clips": [{"name": "ThreeStars", "length": 1.5,
//                "tracks": [{"path": "Star1", "property": "scale.x",
//                            "curve": {"keys": [{"time": 0, "value": 0}, {"time": 0.4, "value": 1}]}},
//                           {"path": "Star1", "property": "active",
//                            "curve": {"keys": [{"time": 0, "value": 0}, {"time": 0.1, "value": 1}]}}],
//                "events": [{"time": 0.4, "function": "ActiveEfectInStar1"}]}],
//     "states": [{"name": "Idle"}, {"name": "ThreeStars", "clip": "ThreeStars", "speed": 1}],
//     "defaultState": "Idle",
//     "transitions": [
//       {"from": "", "to": "ThreeStars", "conditions": [{"parameter": "Get3Star"}]},
//       {"from": "ThreeStars", "to": "Idle", "afterClipEnd": true}]
//   }
//
// Parameter types: "bool", "int", "float", "trigger". Condition modes: "if" (bool set, trigger fired; the
// default), "ifNot", "greater", "less", "equals", "notEqual" (numbers, against `threshold`). A transition
// with an empty `from` leaves any state. With `afterClipEnd` it waits for the end of the playing clip (for
// a looping clip, the end of a pass). Transitions are tried in order, the first that holds is taken, one
// per frame; the triggers it tested are used up.
//
// Loading checks every name: a state playing an unknown clip, a transition to an unknown state, a
// condition on an unknown parameter or of the wrong mode for its type, a track on an unknown property or
// component field all fail the load naming the place.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/reflection.h"

namespace qv {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr std::array<NamedValue<AnimatorParameterType>, 4> names{
        {{AnimatorParameterType::Bool, "bool"},
         {AnimatorParameterType::Int, "int"},
         {AnimatorParameterType::Float, "float"},
         {AnimatorParameterType::Trigger, "trigger"}}};
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

template <>
struct EnumNames<ConditionMode> {
    static constexpr std::array<NamedValue<ConditionMode>, 6> names{{{ConditionMode::If, "if"},
                                                                     {ConditionMode::IfNot, "ifNot"},
                                                                     {ConditionMode::Greater, "greater"},
                                                                     {ConditionMode::Less, "less"},
                                                                     {ConditionMode::Equals, "equals"},
                                                                     {ConditionMode::NotEqual, "notEqual"}}};
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;  // bools and triggers: non-zero is set

    template <class F>
    static void Reflect(F& f) {
        f.Field("name", &AnimatorParameter::name);
        f.Field("type", &AnimatorParameter::type);
        f.Field("default", &AnimatorParameter::defaultValue);
    }
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;

    template <class F>
    static void Reflect(F& f) {
        f.Field("parameter", &AnimatorCondition::parameter);
        f.Field("mode", &AnimatorCondition::mode);
        f.Field("threshold", &AnimatorCondition::threshold);
    }
};

struct AnimatorState {
    std::string name;
    std::string clip;    // empty: the state holds still
    float speed = 1.0f;  // clip seconds per second

    template <class F>
    static void Reflect(F& f) {
        f.Field("name", &AnimatorState::name);
        f.Field("clip", &AnimatorState::clip);
        f.Field("speed", &AnimatorState::speed);
    }
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool afterClipEnd = false;

    template <class F>
    static void Reflect(F& f) {
        f.Field("from", &AnimatorTransition::from);
        f.Field("to", &AnimatorTransition::to);
        f.Field("conditions", &AnimatorTransition::conditions);
        f.Field("afterClipEnd", &AnimatorTransition::afterClipEnd);
    }
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorTransition> transitions;

    int FindParameter(const std::string& name) const;
    int FindClip(const std::string& name) const;
    int FindState(const std::string& name) const;
    // Checks every name (see above); on a problem records it in `ctx` at its place and returns false.
    bool Validate(ReadContext& ctx) const;

    template <class F>
    static void Reflect(F& f) {
        f.Field("parameters", &AnimatorController::parameters);
        f.Field("clips", &AnimatorController::clips);
        f.Field("states", &AnimatorController::states);
        f.Field("defaultState", &AnimatorController::defaultState);
        f.Field("transitions", &AnimatorController::transitions);
    }
};

// Reads the fields, then validates.
template <>
struct FieldCodec<AnimatorController> {
    static const char* TypeName() { return "animator controller"; }
    static Json Write(const AnimatorController& v, WriteContext& w) {
        return FieldTableOf<AnimatorController>().Write(&v, w);
    }
    static bool Read(const Json& j, AnimatorController& out, ReadContext& ctx);
};

}  // namespace qv
