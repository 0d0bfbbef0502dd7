/*
 * Finds an animator's parts by name and checks a controller read from JSON before it is accepted.
 * The codec reads into a copy, Validate checks that copy, and only one that passes is moved to the
 * output. Validate goes from names, to clip contents, to the links that states and transitions
 * hold by name, and stops at the first problem. The finders give an index or -1, and the link
 * checks rely on them.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <set>

#include "animated_property.h"

namespace qv {
namespace {

// Linear scan that returns the first match, or -1. Once CheckNames has passed a list, the first
// match is also the only one.
template <class T>
int FindByName(const std::vector<T>& items, const std::string& name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

// Fails at /<list>/<index>/<key> and leaves the context's place as it was.
bool FailAt(ReadContext& ctx, const char* list, size_t index, const char* key, const std::string& problem) {
    // FailAt("states", 2, "clip") reports at /states/2/clip. Fail has to run while the keys are
    // pushed, and each push needs its pop, or later errors would be reported at a wrong place.
    ctx.PushKey(list);
    ctx.PushIndex(index);
    if (key) ctx.PushKey(key);
    ctx.Fail(problem);
    if (key) ctx.Pop();
    ctx.Pop();
    ctx.Pop();
    return false;
}

// The empty test comes before the insert, so two unnamed items are reported as lacking a name and
// not as duplicates. A duplicate is reported at its later occurrence: names A, B, A fail at index
// 2.
template <class T>
bool CheckNames(const std::vector<T>& items, const char* list, const char* what, ReadContext& ctx) {
    std::set<std::string> seen;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name.empty())
            return FailAt(ctx, list, i, "name", std::string("a ") + what + " needs a name");
        if (!seen.insert(items[i].name).second)
            return FailAt(ctx, list, i, "name",
                          std::string("two ") + what + "s are named '" + items[i].name + "'");
    }
    return true;
}

// Splits parameter types in two groups: on/off here, and whatever else there is counts as a number
// in Validate.
bool IsSwitch(AnimatorParameterType t) {
    return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
}

}  // namespace

// A positive length wins even when tracks or events run past it. Otherwise the latest end counts:
// a track ending at 1.5 and an event at 2.0 give 2.0, and an empty clip gives 0.
float AnimationClip::Duration() const {
    if (length > 0.0f) return length;
    float end = 0.0f;
    for (auto& t : tracks) end = std::max(end, t.curve.endTime());
    for (auto& e : events) end = std::max(end, e.time);
    return end;
}

int AnimatorController::FindParameter(const std::string& name) const {
    return FindByName(parameters, name);
}
int AnimatorController::FindClip(const std::string& name) const {
    return FindByName(clips, name);
}
int AnimatorController::FindState(const std::string& name) const {
    return FindByName(states, name);
}

// Names must be checked first, because the later lookups by name are unambiguous only when names
// are unique and not empty.
bool AnimatorController::Validate(ReadContext& ctx) const {
    if (!CheckNames(parameters, "parameters", "parameter", ctx)) return false;
    if (!CheckNames(clips, "clips", "clip", ctx)) return false;
    if (!CheckNames(states, "states", "state", ctx)) return false;

    for (size_t c = 0; c < clips.size(); ++c) {
        const AnimationClip& clip = clips[c];
        for (size_t t = 0; t < clip.tracks.size(); ++t) {
            AnimatedProperty property;
            std::string problem;
            // Parsed only for the verdict and the problem text; the parsed property is dropped.
            if (!AnimatedProperty::Parse(clip.tracks[t].property, property, problem)) {
                // FailAt adds a single list level, so the outer one is pushed by hand, giving
                // /clips/<c>/tracks/<t>/property. The two pops undo these two pushes.
                ctx.PushKey("clips");
                ctx.PushIndex(c);
                FailAt(ctx, "tracks", t, "property", problem);
                ctx.Pop();
                ctx.Pop();
                return false;
            }
        }
        for (size_t e = 0; e < clip.events.size(); ++e)
            if (clip.events[e].function.empty()) {
                ctx.PushKey("clips");
                ctx.PushIndex(c);
                FailAt(ctx, "events", e, "function", "an event needs the name of the action it calls");
                ctx.Pop();
                ctx.Pop();
                return false;
            }
    }

    // A state may have no clip; only a name that is given must exist.
    for (size_t s = 0; s < states.size(); ++s)
        if (!states[s].clip.empty() && FindClip(states[s].clip) < 0)
            return FailAt(ctx, "states", s, "clip",
                          "state '" + states[s].name + "' plays unknown clip '" + states[s].clip + "'");
    if (!defaultState.empty() && FindState(defaultState) < 0) {
        ctx.PushKey("defaultState");
        ctx.Fail("unknown state '" + defaultState + "'");
        ctx.Pop();
        return false;
    }
    // Tested before the loop, which would otherwise blame the first transition's state name
    // instead of the whole list.
    if (states.empty() && !transitions.empty()) {
        ctx.PushKey("transitions");
        ctx.Fail("transitions without states");
        ctx.Pop();
        return false;
    }

    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& tr = transitions[i];
        // An empty `from` is allowed, but an empty `to` fails below, since no state has an empty
        // name by now.
        if (!tr.from.empty() && FindState(tr.from) < 0)
            return FailAt(ctx, "transitions", i, "from", "unknown state '" + tr.from + "'");
        if (FindState(tr.to) < 0) return FailAt(ctx, "transitions", i, "to", "unknown state '" + tr.to + "'");
        for (size_t k = 0; k < tr.conditions.size(); ++k) {
            const AnimatorCondition& cond = tr.conditions[k];
            int p = FindParameter(cond.parameter);
            std::string problem;
            if (p < 0) {
                problem = "unknown parameter '" + cond.parameter + "'";
            } else {
                bool switchMode = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
                // Mode and type must belong to the same group. An `If` on a number gives true
                // against false and is refused, and so is a numeric comparison on a Bool or
                // Trigger.
                if (switchMode != IsSwitch(parameters[p].type))
                    problem =
                        "parameter '" + cond.parameter + "' is " +
                        (IsSwitch(parameters[p].type) ? "on/off: use \"if\" or \"ifNot\""
                                                      : "a number: compare it with \"greater\", \"less\", "
                                                        "\"equals\" or \"notEqual\"");
            }
            if (!problem.empty()) {
                ctx.PushKey("transitions");
                ctx.PushIndex(i);
                FailAt(ctx, "conditions", k, "parameter", problem);
                ctx.Pop();
                ctx.Pop();
                return false;
            }
        }
    }
    return true;
}

bool FieldCodec<AnimatorController>::Read(const Json& j, AnimatorController& out, ReadContext& ctx) {
    // Work on a copy, so that a failed read or check leaves `out` as it was.
    AnimatorController controller = out;
    if (!FieldTableOf<AnimatorController>().Read(&controller, j, ctx)) return false;
    if (!controller.Validate(ctx)) return false;
    out = std::move(controller);
    return true;
}

}  // namespace qv
