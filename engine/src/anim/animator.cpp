/*
 * Plays an AnimatorController: one state at a time, whose clip drives properties of this object
 * and its children and fires named events. LateFrame calls Update, which enters the default state
 * or advances the clip, then tries one transition. Enter binds the clip's tracks, and Sample
 * writes the curve values through those bindings. Listeners run in the middle of this and may
 * change the state, replace the controller or destroy the animator. For that reason epoch_ goes up
 * at every entry and controller change, and code that has fired an event compares it before going
 * on.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "animated_property.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"

namespace qv {

// A track of the playing clip together with the property it resolved to. `track` points into the
// controller's own clip data, so bindings must not outlive that data; Enter and SetController both
// clear them.
struct Animator::Binding {
    const AnimationTrack* track = nullptr;
    AnimatedProperty property;
};

namespace {
// A looping clip that wraps more often than this in one update is far shorter than a frame; the rest of
// its passes are skipped rather than spun through.
constexpr int MAX_WRAPS_PER_UPDATE = 64;
// Frame times are sums of floats: a key or an end due within this much is reached, so a one-second clip
// at 40 frames per second ends on its 40th frame.
constexpr double TIME_EPSILON = 1e-6;
// Lets currentState return a reference that stays valid when no state is playing.
const std::string NO_STATE;
}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

bool Animator::SetController(AnimatorController c) {
    ReadContext ctx;
    // Checked before anything is touched, so a refused controller leaves the old one playing.
    if (!c.Validate(ctx)) {
        Log::Error("Animator on '" + object().name() + "': controller refused at " + ctx.error()->place +
                   ": " + ctx.error()->problem);
        return false;
    }
    controller = std::move(c);
    ++epoch_;  // an event being fired reads the old clip no further
    // The next use rebuilds the parameter values from the new defaults, and the next Update enters
    // the new default state.
    prepared_ = false;
    entered_ = false;
    state_ = -1;
    bindings_.clear();
    return true;
}

void Animator::Prepare() {
    prepared_ = true;
    ReadContext ctx;
    if (!controller.Validate(ctx)) {
        Log::Error("Animator on '" + object().name() + "': controller ignored, at " + ctx.error()->place +
                   ": " + ctx.error()->problem);
        // An empty controller has no states, so Update returns early and the error is logged once
        // instead of every frame.
        controller = AnimatorController();
    }
    // values_ runs parallel to controller.parameters: the index FindParameter gives is used for
    // both.
    values_.clear();
    for (auto& p : controller.parameters) {
        float v = p.defaultValue;
        // Every type is kept as a float. Flags become exactly 0 or 1, and integers are rounded, so
        // a default of 2.6 starts as 3.
        if (p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger) v = v != 0.0f;
        if (p.type == AnimatorParameterType::Int) v = std::round(v);
        values_.push_back(v);
    }
}

// --- parameters ------------------------------------------------------------------------------------------

int Animator::Parameter(const std::string& name, AnimatorParameterType type, const char* use) const {
    // Parameters may be used before OnCreated has run, even by the const getters, so the values
    // are built on first need.
    if (!prepared_) const_cast<Animator*>(this)->Prepare();
    int i = controller.FindParameter(name);
    if (i < 0) {
        WarnOnce("Animator on '" + object().name() + "': no parameter '" + name + "' (" + use + ")");
        return -1;
    }
    if (controller.parameters[i].type != type) {
        WarnOnce("Animator on '" + object().name() + "': parameter '" + name + "' is not of the type " + use +
                 " uses");
        return -1;
    }
    // An index valid in values_. The -1 returned above makes setters do nothing and getters return
    // false or zero.
    return i;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) values_[i] = value;
}
bool Animator::GetBool(const std::string& name) const {
    int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[i] != 0.0f;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) values_[i] = value;
}
float Animator::GetFloat(const std::string& name) const {
    int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[i] : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        values_[i] = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
void Animator::SetTrigger(const std::string& name) {
    // Stays set until a transition that tests it is taken or ResetTrigger clears it, so it can
    // wait over many frames.
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) values_[i] = 1.0f;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) values_[i] = 0.0f;
}
bool Animator::HasParameter(const std::string& name) const {
    // Asks without the warning the getters and setters give for an unknown name.
    return controller.FindParameter(name) >= 0;
}

// --- states ----------------------------------------------------------------------------------------------

bool Animator::Play(const std::string& state) {
    if (!prepared_) Prepare();
    int s = controller.FindState(state);
    if (s < 0) {
        WarnOnce("Animator on '" + object().name() + "': Play of unknown state '" + state + "'");
        return false;
    }
    // Enters at once, whatever the transitions say. Naming the state already playing restarts its
    // clip.
    Enter(s);
    return true;
}

const std::string& Animator::currentState() const {
    return state_ >= 0 && state_ < static_cast<int>(controller.states.size()) ? controller.states[state_].name
                                                                              : NO_STATE;
}

const AnimationClip* Animator::Clip() const {
    if (state_ < 0) return nullptr;
    // Looked up by name at each call, so no pointer is kept across a controller change. Null when
    // no state is playing or its clip name is unknown.
    int c = controller.FindClip(controller.states[state_].clip);
    return c >= 0 ? &controller.clips[c] : nullptr;
}

void Animator::Enter(int state) {
    state_ = state;
    time_ = 0.0;
    entered_ = true;
    passEnded_ = false;
    // Tells an Advance or FireEvents further up the call stack that its clip and times are no
    // longer current.
    ++epoch_;
    bindings_.clear();
    const AnimationClip* clip = Clip();
    // A missing or zero-length clip counts as ended at once. Advance then returns before its wrap
    // loop, which needs a positive length, and a state without a clip can leave by an afterClipEnd
    // transition straight away.
    clipEnded_ = !clip || clip->Duration() <= 0.0f;
    if (!clip) return;

    // Objects are found afresh on every entry: screens build and rebuild what their animations move.
    for (const AnimationTrack& track : clip->tracks) {
        auto binding = std::make_unique<Binding>();
        binding->track = &track;
        std::string problem;
        // An empty path means the animator's own object.
        Object* target = track.path.empty() ? &object() : object().FindChild(track.path);
        // The order matters: Bind needs the kind and type name Parse has set, and neither runs
        // without a target.
        bool ok = target && AnimatedProperty::Parse(track.property, binding->property, problem) &&
                  binding->property.Bind(*target, problem);
        if (!target) problem = "no object at path '" + track.path + "'";
        if (!ok) {
            WarnOnce("Animator on '" + object().name() + "', clip '" + clip->name + "', track '" +
                     track.property + "': " + problem + "; the track is skipped");
            continue;
        }
        bindings_.push_back(std::move(binding));
    }
    // The starting pose is written before the first events fire, so listeners see the objects
    // already in place.
    Sample(0.0f);
    FireEvents(-1.0, 0.0);  // the events at the clip's start
}

void Animator::Sample(float time) {
    for (auto& b : bindings_) {
        const AnimationCurve& curve = b->track->curve;
        // A false from Apply is ignored: a track whose target has gone does nothing while the
        // others carry on.
        b->property.Apply(b->property.stepped() ? curve.EvaluateStepped(time) : curve.Evaluate(time));
    }
}

void Animator::Advance(float seconds) {
    // Holds for one update only, so an afterClipEnd transition out of a looping clip is open just
    // in the update where a pass ended.
    passEnded_ = false;
    const AnimationClip* clip = Clip();
    if (!clip || clipEnded_) return;
    const double length = clip->Duration();
    // A negative speed counts as 0: the clip stands still and never runs backwards.
    const double dt = static_cast<double>(seconds) * std::max(0.0f, controller.states[state_].speed);
    if (dt <= 0.0) return;
    const uint64_t epoch = epoch_;

    double from = time_;
    time_ += dt;
    if (clip->loop) {
        // With a length of 1, time 0.9 and a step of 0.25, time_ is 1.15: the events after 0.9 up
        // to 1 fire, time_ becomes 0.15, and the call after the loop fires those from the start up
        // to 0.15.
        for (int wraps = 0; time_ >= length - TIME_EPSILON; ++wraps) {
            if (wraps < MAX_WRAPS_PER_UPDATE) FireEvents(from, length);
            // A listener may have entered another state, and then time_ belongs to that one and
            // must not be wound back here.
            if (epoch != epoch_ || isDestroyed()) return;
            // A pass may end up to TIME_EPSILON early, which would leave a tiny negative time; max
            // makes it 0. Past the wrap limit, fmod drops all remaining whole passes in one step.
            time_ = wraps < MAX_WRAPS_PER_UPDATE ? std::max(0.0, time_ - length) : std::fmod(time_, length);
            from = -1.0;  // the next pass's events from its start
            passEnded_ = true;
        }
    } else if (time_ >= length - TIME_EPSILON) {
        // Stops exactly on the end, so the last pose is the clip's final value however far the
        // step overshot.
        time_ = length;
        clipEnded_ = true;
    }
    Sample(static_cast<float>(time_));
    FireEvents(from, time_);
}

// Fires the events after `from` up to and including `to`. An event at 0.6 fires in the step from
// 0.5 to 0.6 and not again in the step that starts at 0.6. A `from` of -1 lets events at time 0
// through.
void Animator::FireEvents(double from, double to) {
    const AnimationClip* clip = Clip();
    if (!clip) return;
    const uint64_t epoch = epoch_;
    // By index and with the clip re-read: an action may change the controller's state, never its data.
    for (size_t i = 0; i < clip->events.size(); ++i) {
        const AnimationEvent& e = clip->events[i];
        if (e.time > from + TIME_EPSILON && e.time <= to + TIME_EPSILON) {
            // A copy, because a listener that calls SetController replaces the event `e` refers
            // to.
            std::string function = e.function;
            Fire(function);
            if (epoch != epoch_ || isDestroyed()) return;
        }
    }
}

bool Animator::Holds(const AnimatorCondition& condition) const {
    int p = controller.FindParameter(condition.parameter);
    // A condition on an unknown parameter never holds, whatever its mode.
    if (p < 0) return false;
    const float v = values_[p];
    switch (condition.mode) {
        case ConditionMode::If:
            return v != 0.0f;
        case ConditionMode::IfNot:
            return v == 0.0f;
        case ConditionMode::Greater:
            return v > condition.threshold;
        case ConditionMode::Less:
            return v < condition.threshold;
        case ConditionMode::Equals:
            // An exact comparison, dependable for whole numbers; a computed float may miss its
            // threshold by a rounding error.
            return v == condition.threshold;
        case ConditionMode::NotEqual:
            return v != condition.threshold;
    }
    return false;
}

// Takes the first transition in list order that fits, and at most one per call, so the order in
// the controller is the priority.
bool Animator::TryTransition() {
    const AnimationClip* clip = Clip();
    // A looping clip has no final end, so the end of a pass stands in for it.
    const bool atEnd = clip && clip->loop ? passEnded_ : clipEnded_;
    for (const AnimatorTransition& tr : controller.transitions) {
        // Here -1 stands for "from any state".
        const int from = tr.from.empty() ? -1 : controller.FindState(tr.from);
        const int to = controller.FindState(tr.to);
        if (to < 0 || (from >= 0 && from != state_)) continue;
        if (tr.afterClipEnd && !atEnd) continue;
        bool usesTrigger = false;
        bool holds = true;
        for (auto& c : tr.conditions) {
            // A transition without conditions holds at once, so only its `from` and afterClipEnd
            // limit it.
            holds = holds && Holds(c);
            int p = controller.FindParameter(c.parameter);
            usesTrigger =
                usesTrigger || (p >= 0 && controller.parameters[p].type == AnimatorParameterType::Trigger);
        }
        // From any state into the one playing only on a trigger: a bool that stays set must not restart
        // the clip every frame.
        if (!holds || (from < 0 && to == state_ && !usesTrigger)) continue;
        // Triggers are spent only by the transition taken, and before Enter: its start events may
        // set the same trigger again, and that new setting must survive.
        for (auto& c : tr.conditions) {
            int p = controller.FindParameter(c.parameter);
            if (p >= 0 && controller.parameters[p].type == AnimatorParameterType::Trigger) values_[p] = 0.0f;
        }
        Enter(to);
        // Returns without touching `tr` again, since a listener called from Enter may have
        // replaced the controller that holds it.
        return true;
    }
    return false;
}

void Animator::Update(float seconds) {
    if (!prepared_) Prepare();
    if (controller.states.empty()) return;
    if (!entered_) {
        // An unknown default state gives -1, which max turns into the first state; the check above
        // has made sure there is one.
        int s = controller.defaultState.empty() ? 0 : controller.FindState(controller.defaultState);
        // Entering uses up this update without advancing, so the clip's first pose is shown for a
        // frame.
        Enter(std::max(0, s));
    } else {
        Advance(seconds);
    }
    // An event fired just now may have destroyed this component.
    if (isDestroyed()) return;
    TryTransition();
}

// --- events ----------------------------------------------------------------------------------------------

void Animator::AddEventListener(const std::string& function, std::function<void()> listener,
                                Component* owner) {
    Listener l;
    l.function = function;
    l.call = std::move(listener);
    // Remembers that there was an owner: once the owner is gone its handle is empty, just like
    // that of a listener added without one.
    l.owned = owner != nullptr;
    if (owner) l.owner = owner->ref();
    listeners_.push_back(std::move(l));
}

// Removes every listener of that name, whoever added it.
void Animator::RemoveEventListeners(const std::string& function) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.function == function; });
}

void Animator::Fire(const std::string& function) {
    // Listeners whose owner has gone are dropped here, before any call, so their functions never
    // run on a dead component.
    std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
    // A copy: a listener may add or remove listeners.
    std::vector<std::function<void()>> calls;
    // Empty functions are left out, because calling an empty std::function throws.
    for (auto& l : listeners_)
        if (l.function == function && l.call) calls.push_back(l.call);
    if (calls.empty()) {
        WarnOnce("Animator on '" + object().name() + "': nothing listens to the animation event '" +
                 function + "'");
        return;
    }
    const Ref<Component> self = ref();
    for (auto& call : calls) {
        call();
        // A listener may have destroyed the animator. The handle is a local, so it can be tested
        // without touching members.
        if (!self) return;
    }
}

void Animator::WarnOnce(const std::string& message) const {
    // insert reports whether the text is new, so each distinct message is logged once per
    // animator, even when its cause returns every frame.
    if (warned_.insert(message).second) Log::Warning(message);
}

// --- lifecycle -------------------------------------------------------------------------------------------

void Animator::OnCreated() {
    // Skipped when a parameter was already used, because preparing again would put its value back
    // to the default.
    if (!prepared_) Prepare();
}

void Animator::OnEnabled() {
    // Enabling starts over: the next Update enters the default state, even after an earlier Play.
    // Parameter values are kept.
    entered_ = false;
}

void Animator::LateFrame() {
    const Time& t = time();
    Update(unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

}  // namespace qv
