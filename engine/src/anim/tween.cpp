/*
 * Builds tweens and advances them through time. A leaf turns elapsed time into eased progress for
 * its applier, a sequence hands its time to its steps one after another, and a call only runs its
 * action. The settings return the tween itself so they can be chained. Running state lives in
 * state_: Advance waits out the delay, calls start_ to read the start values, then runs passes
 * until the loops are used up. Time a tween does not need is returned, so the next step loses
 * none.
 */
#include "engine/anim/tween.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/object.h"

namespace qv {
namespace {

// Frame times are sums of floats; a pass that is due within this much counts as done, so a 0.5 s tween at
// 40 frames per second ends on its 20th frame and not on its 21st.
constexpr double TIME_EPSILON = 1e-6;
// An endless loop shorter than this would spin within one frame; it ends after one pass instead.
constexpr double SHORTEST_ENDLESS_PASS = 1e-4;

// Exact at both ends: 0 gives `from`, 1 gives `to` (a plain a + (b - a) t can miss b by a rounding step).
template <class V>
V LerpExact(V from, V to, float t) {
    if (t == 0.0f) return from;
    if (t == 1.0f) return to;
    return from + (to - from) * t;
}

}  // namespace

// --- builders --------------------------------------------------------------------------------------------

Tween Tween::Progress(Object& target, float seconds, std::function<void(float)> apply) {
    // Base of the builders that act on a target. `apply` gets eased progress, not seconds. The
    // other builders pass null and put their own start_ in its place.
    Tween t;
    t.seconds_ = std::max(0.0f, seconds);
    t.targets_.push_back(target.ref());
    t.start_ = [apply = std::move(apply)]() -> Applier { return apply; };
    return t;
}

Tween Tween::Scale(Object& target, Vec3 to, float seconds) {
    Tween t = Progress(target, seconds, nullptr);
    Ref<Object> ref = target.ref();
    // Two stages: the outer function runs when the tween starts and reads the scale at that
    // moment, so a delayed or later step begins from where the object is then. The inner one runs
    // on each update and looks the object up again, as it may be gone.
    t.start_ = [ref, to]() -> Applier {
        Vec3 from = ref ? ref->local().scale : to;
        return [ref, from, to](float p) {
            if (Object* o = ref.Get()) o->SetLocalScale(LerpExact(from, to, p));
        };
    };
    return t;
}

Tween Tween::Scale(Object& target, float uniform, float seconds) {
    return Scale(target, Vec3{uniform, uniform, uniform}, seconds);
}

Tween Tween::LocalMove(Object& target, Vec3 to, float seconds) {
    Tween t = Progress(target, seconds, nullptr);
    Ref<Object> ref = target.ref();
    t.start_ = [ref, to]() -> Applier {
        Vec3 from = ref ? ref->local().position : to;
        return [ref, from, to](float p) {
            if (Object* o = ref.Get()) o->SetLocalPosition(LerpExact(from, to, p));
        };
    };
    return t;
}

// Like LocalMove, but reads and sets the position in world space.
Tween Tween::Move(Object& target, Vec3 worldTo, float seconds) {
    Tween t = Progress(target, seconds, nullptr);
    Ref<Object> ref = target.ref();
    t.start_ = [ref, worldTo]() -> Applier {
        Vec3 from = ref ? ref->position() : worldTo;
        return [ref, from, worldTo](float p) {
            if (Object* o = ref.Get()) o->SetPosition(LerpExact(from, worldTo, p));
        };
    };
    return t;
}

// Blends the degrees per axis and does not look for the shortest turn: 350 to 10 passes through
// 180 halfway.
Tween Tween::LocalRotate(Object& target, Vec3 degrees, float seconds) {
    Tween t = Progress(target, seconds, nullptr);
    Ref<Object> ref = target.ref();
    t.start_ = [ref, degrees]() -> Applier {
        Vec3 from = ref ? ref->local().rotation : degrees;
        return [ref, from, degrees](float p) {
            if (Object* o = ref.Get()) o->SetLocalRotation(LerpExact(from, degrees, p));
        };
    };
    return t;
}

// The start value is given here, so nothing is read when the tween starts.
Tween Tween::Value(Object& target, float from, float to, float seconds, std::function<void(float)> setter) {
    return Progress(target, seconds, [from, to, setter = std::move(setter)](float p) {
        if (setter) setter(LerpExact(from, to, p));
    });
}

Tween Tween::Vector(Object& target, std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to,
                    float seconds) {
    Tween t = Progress(target, seconds, nullptr);
    t.start_ = [getter = std::move(getter), setter = std::move(setter), to]() -> Applier {
        // Without a getter the tween starts at `to`, so the setter receives `to` throughout.
        Vec2 from = getter ? getter() : to;
        return [setter, from, to](float p) {
            if (setter) setter(LerpExact(from, to, p));
        };
    };
    return t;
}

// The sequence takes over the targets of all its steps, so losing one of them ends the whole
// sequence, even if that target's step is already done.
Tween Tween::Sequence(std::vector<Tween> steps) {
    Tween t;
    t.kind_ = Kind::Sequence;
    for (auto& step : steps)
        for (auto& ref : step.targets_) t.targets_.push_back(ref);
    t.steps_ = std::move(steps);
    return t;
}

// Has no target and no start_, so it applies nothing and only uses up time.
Tween Tween::Interval(float seconds) {
    Tween t;
    t.seconds_ = std::max(0.0f, seconds);
    t.ease_ = Ease::Linear;
    return t;
}

// The action is kept as the completion callback, which Advance runs as soon as the call's turn
// comes.
Tween Tween::Call(std::function<void()> action) {
    Tween t;
    t.kind_ = Kind::Call;
    t.onComplete_ = std::move(action);
    return t;
}

// --- settings --------------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}
// The delay comes before the first pass only, not between loops. Inside a looping sequence it runs
// again each time, because the steps are reset.
Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    // Any negative count means endless, and 0 is raised to one pass.
    loops_ = count < 0 ? INFINITE_LOOPS : std::max(1, count);
    loopType_ = type;
    return *this;
}
Tween& Tween::SetRealTime(bool realTime) {
    realTime_ = realTime;
    return *this;
}
Tween& Tween::SetStopWhenInactive(bool stop) {
    stopWhenInactive_ = stop;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (kind_ == Kind::Call) {
        // A call step's action is its completion; chain rather than replace it.
        auto action = std::move(onComplete_);
        onComplete_ = [action = std::move(action), callback = std::move(callback)] {
            if (action) action();
            if (callback) callback();
        };
    } else {
        onComplete_ = std::move(callback);
    }
    return *this;
}
Tween& Tween::BindTo(Object& object) {
    targets_.push_back(object.ref());
    return *this;
}

// Length of one pass, without this tween's own delay and loops but with those of its steps. A step
// of 0.5 s with a 0.1 s delay and 2 loops adds 1.1 s.
double Tween::passSeconds() const {
    if (kind_ != Kind::Sequence) return seconds_;
    double total = 0.0;
    for (auto& s : steps_) total += s.delay_ + s.passSeconds() * std::max(1, s.loops_);
    return total;
}

bool Tween::Targets(const Object& object) const {
    for (auto& ref : targets_)
        if (ref.Get() == &object) return true;
    return false;
}

// --- running ---------------------------------------------------------------------------------------------

bool Tween::TargetLost() const {
    // One lost target is enough. A tween without targets, such as a lone Interval, is never lost.
    for (auto& ref : targets_) {
        Object* o = ref.Get();
        if (!o) return true;
        if (stopWhenInactive_ && !o->activeInHierarchy()) return true;
    }
    return false;
}

// Reaches down through nested steps, so that an endless step also ends after its pass and the
// sequence can finish.
void Tween::ForceLastPass() {
    state_.lastPass = true;
    for (auto& s : steps_) s.ForceLastPass();
}

void Tween::ApplyPass(float passProgress) {
    if (!state_.apply) return;
    // `passes` counts finished passes, so a yoyo's second pass sees 1 and runs backwards. Easing
    // comes before the flip: InQuad at 0.25 gives 0.0625 forwards and 0.9375 backwards.
    const bool backwards = loopType_ == LoopType::Yoyo && state_.passes % 2 == 1;
    const float eased = ApplyEase(ease_, passProgress);
    state_.apply(backwards ? 1.0f - eased : eased);
}

// Moves the tween on by dt and returns true once it has ended. At a normal end `leftover` gets the
// unused time; while it returns false, all the time has been taken.
bool Tween::Advance(double dt, double& leftover) {
    State& s = state_;
    s.elapsed += dt;
    if (!s.started) {
        if (s.elapsed < delay_ - TIME_EPSILON) return false;
        s.started = true;
        // Time beyond the delay counts for the first pass: a delay of 0.5 with 0.6 elapsed starts
        // it at 0.1.
        s.elapsed = std::max(0.0, s.elapsed - delay_);
        // Happens once per start, so further passes of a leaf reuse the same start values.
        if (kind_ == Kind::Leaf && start_) s.apply = start_();
    }

    // One call can finish several passes: a 0.1 s loop given 0.25 s completes two and stands 0.05
    // s into the third.
    for (;;) {
        bool passDone = false;
        if (kind_ == Kind::Call) {
            passDone = true;
        } else if (kind_ == Kind::Leaf) {
            // A leaf of zero seconds never enters this branch, so the division is not reached with
            // 0.
            if (s.elapsed < seconds_ - TIME_EPSILON) {
                ApplyPass(static_cast<float>(s.elapsed / seconds_));
                return false;
            }
            // A finished pass applies its exact end even if the frame jumped past it; the rest of
            // the time stays in `elapsed`.
            ApplyPass(1.0f);
            s.elapsed = std::max(0.0, s.elapsed - seconds_);
            passDone = true;
        } else {
            // The running step gets all the time there is; what it leaves goes to the next.
            double time = s.elapsed;
            // Cleared because the steps keep their own time; otherwise the next call would hand
            // the same time out twice.
            s.elapsed = 0.0;
            while (s.step < steps_.size()) {
                double left = 0.0;
                if (s.lastPass) steps_[s.step].ForceLastPass();
                if (!steps_[s.step].Advance(time, left)) return false;
                // Leaves before the sequence's own completion callback, so a plain cancel does not
                // count as completing.
                if (s.cancelled) return true;  // a step's callback cancelled the sequence
                time = left;
                ++s.step;
            }
            s.elapsed = time;
            passDone = true;
        }

        if (!passDone) return false;
        ++s.passes;
        const bool endless = loops_ == INFINITE_LOOPS;
        // An endless sequence holding only calls would never leave this loop. A forced last pass
        // is exempt, as it ends anyway.
        const bool tooShort = endless && !s.lastPass && passSeconds() < SHORTEST_ENDLESS_PASS;
        if (s.lastPass || (!endless && s.passes >= loops_) || tooShort) {
            if (tooShort) Log::Warning("Tween: an endless loop of zero length ends after one pass");
            leftover = s.elapsed;
            if (onComplete_) {
                auto callback = onComplete_;  // the callback may play tweens that copy or replace this one
                callback();
            }
            return true;
        }
        // Next pass: a sequence restarts its steps, which read their start values afresh.
        if (kind_ == Kind::Sequence) {
            s.step = 0;
            // A fresh state also clears each step's pass count and makes it wait out its delay
            // again.
            for (auto& step : steps_) step.state_ = {};
        }
    }
}

}  // namespace qv
