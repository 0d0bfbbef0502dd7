// A tween: a value animated to a target over a duration. Built by value, then started with Tweens::Play:
//
//   auto& tweens = Tweens::Of(engine());
//   tweens.Play(Tween::Scale(icon, 2.0f, 0.5f).OnComplete([this] { Fly(); }));
//   tweens.Play(Tween::Sequence({Tween::Scale(button, 1.2f, 0.5f), Tween::Scale(button, 1.0f, 1.0f)})
//                   .SetLoops(Tween::INFINITE_LOOPS)
//                   .SetRealTime());
//
// Every tween has target objects (the ones it moves, plus any bound with BindTo): it ends silently, without
// its completion callback, as soon as one of them is destroyed, and Tweens::Cancel(object) stops it.
// A tween reads its start value when it starts (after its delay), so a step of a sequence starts from
// wherever the step before it ended.
//
// Defaults: ease OutQuad, no delay, one pass, game time (stands still at time scale 0; interface tweens
// that must run while the game is paused call SetRealTime()).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/easing.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace qv {

class Object;

enum class LoopType {
    Restart,  // every pass runs from the start value to the end value
    Yoyo,     // passes alternate forwards and backwards (leaf tweens; sequences always restart)
};

class Tween {
  public:
    static constexpr int INFINITE_LOOPS = -1;
    static constexpr Ease DEFAULT_EASE = Ease::OutQuad;

    // Local scale, position and rotation (degrees) of `target`, from their values when the tween starts.
    static Tween Scale(Object& target, Vec3 to, float seconds);
    static Tween Scale(Object& target, float uniform, float seconds);
    static Tween LocalMove(Object& target, Vec3 to, float seconds);
    // World position: the path is a straight line in the world even if the parent moves meanwhile.
    static Tween Move(Object& target, Vec3 worldTo, float seconds);
    static Tween LocalRotate(Object& target, Vec3 degrees, float seconds);
    // A number from `from` to `to`, handed to `setter` every frame (an image's opacity, a fill amount...).
    static Tween Value(Object& target, float from, float to, float seconds,
                       std::function<void(float)> setter);
    // A 2D value read by `getter` when the tween starts: the anchored position or size of an interface
    // rectangle, which belong to the interface's own components.
    static Tween Vector(Object& target, std::function<Vec2()> getter, std::function<void(Vec2)> setter,
                        Vec2 to, float seconds);
    // The eased progress itself, 0 at the start and exactly 1 at the end (may overshoot in between).
    static Tween Progress(Object& target, float seconds, std::function<void(float)> apply);

    // Steps run one after another; the sequence's targets are all of its steps' targets. The steps' own
    // time sources are ignored: a sequence runs on its own.
    static Tween Sequence(std::vector<Tween> steps);
    // Steps for sequences: a pause, and a call of `action` (zero length).
    static Tween Interval(float seconds);
    static Tween Call(std::function<void()> action);

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // `count` passes in all (INFINITE_LOOPS for ever); completion is called once, after the last.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetRealTime(bool realTime = true);
    // Also end silently when a target is no longer active in the hierarchy (its screen was hidden).
    Tween& SetStopWhenInactive(bool stop = true);
    Tween& OnComplete(std::function<void()> callback);
    // An extra target: the tween dies with `object` too and is cancelled with it. Bind the object of the
    // component whose members the callbacks use.
    Tween& BindTo(Object& object);

    bool realTime() const { return realTime_; }
    // Length of one pass in seconds (a sequence: its steps' delays and passes), without this tween's delay.
    double passSeconds() const;
    // Whether `object` is one of this tween's targets.
    bool Targets(const Object& object) const;

  private:
    friend class Tweens;
    enum class Kind { Leaf, Sequence, Call };
    using Applier = std::function<void(float)>;

    // Advances by `dt` seconds. Returns true once the tween has ended, with `leftover` the part of `dt`
    // it did not use.
    bool Advance(double dt, double& leftover);
    // True when a target is destroyed (or inactive, with stopWhenInactive_).
    bool TargetLost() const;
    // Makes the running pass the last one, down through the steps: how a cancel completes a tween.
    void ForceLastPass();
    void ApplyPass(float passProgress);

    Kind kind_ = Kind::Leaf;
    float seconds_ = 0.0f;
    float delay_ = 0.0f;
    Ease ease_ = DEFAULT_EASE;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool realTime_ = false;
    bool stopWhenInactive_ = false;
    std::vector<Ref<Object>> targets_;
    std::function<Applier()> start_;  // reads the start value, returns the applier of eased progress
    std::function<void()> onComplete_;
    std::vector<Tween> steps_;

    // Running state, fresh in every copy handed to Play.
    struct State {
        bool started = false;
        double elapsed = 0.0;  // before the start: towards the delay; then: into the running pass
        int passes = 0;        // passes completed
        size_t step = 0;       // running step of a sequence
        bool lastPass = false;
        bool cancelled = false;  // set by the player when a callback cancels the running tween
        Applier apply;
    };
    State state_;
};

}  // namespace qv
