// Animator: plays an AnimatorController (see animator_controller.h) on its object — named parameters set
// by the game, states playing clips, transitions on conditions, and animation events calling actions.
//
//   animator->SetTrigger("Get3Star");         // the victory stars
//   animator->SetBool("isGiftUnlock", true);
//   animator->AddEventListener("ActiveEfectInStar1", [this] { ShowStarEffect(0); }, this);
//
// Runs once a frame after the frame callbacks and routines (so a trigger set in a frame takes effect in
// that frame), on game time, or on real time with `unscaledTime` (interface animations play while the game
// is paused). Enabling it (or activating its object) restarts it in the default state at time 0; the
// parameters keep their values, so a trigger fired just before enabling is seen.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class AnimatedProperty;

class Animator : public Component {
  public:
    AnimatorController controller;
    bool unscaledTime = false;

    template <class F>
    static void Reflect(F& f) {
        f.Field("controller", &Animator::controller);
        f.Field("unscaledTime", &Animator::unscaledTime);
    }

    Animator();
    ~Animator() override;

    // Replaces the controller (checked first: a bad one is refused with a logged error and returns false).
    bool SetController(AnimatorController c);

    // Parameters by name. An unknown name or a parameter of another type is logged once and ignored
    // (reads give 0 / false).
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    // A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const;

    // Jumps to a state at time 0 (its events at 0 fire on the next update). False for an unknown state.
    bool Play(const std::string& state);
    // The playing state's name ("" before the first update or without states), and its clip time in seconds.
    const std::string& currentState() const;
    float stateTime() const { return static_cast<float>(time_); }
    bool IsInState(const std::string& state) const { return currentState() == state; }

    // Actions for animation events, by the event's function name. With `owner`, the listener is dropped
    // once that component is destroyed. An event nobody listens to is logged once.
    void AddEventListener(const std::string& function, std::function<void()> listener,
                          Component* owner = nullptr);
    void RemoveEventListeners(const std::string& function);

    // One step of `seconds`: what every frame does. Public for tools and tests that step it by hand.
    void Update(float seconds);

    void OnCreated() override;
    void OnEnabled() override;
    void LateFrame() override;

  private:
    struct Listener {
        std::string function;
        std::function<void()> call;
        bool owned = false;
        Ref<Component> owner;
    };
    struct Binding;

    void Prepare();
    int Parameter(const std::string& name, AnimatorParameterType type, const char* use) const;
    void Enter(int state);
    void Advance(float seconds);
    bool TryTransition();
    bool Holds(const AnimatorCondition& condition) const;
    void Sample(float time);
    // Fires the events of the playing clip with from < time <= to. Stops if an event changed the state.
    void FireEvents(double from, double to);
    void Fire(const std::string& function);
    void WarnOnce(const std::string& message) const;
    const AnimationClip* Clip() const;

    bool prepared_ = false;
    std::vector<float> values_;  // one per parameter; on/off as 0 or 1
    int state_ = -1;
    double time_ = 0.0;
    bool entered_ = false;    // the default state has been entered since enabling
    bool clipEnded_ = false;  // a one-shot clip has reached its end
    bool passEnded_ = false;  // a looping clip finished a pass in this update
    uint64_t epoch_ = 0;      // bumped on every state entry
    std::vector<std::unique_ptr<Binding>> bindings_;
    std::vector<Listener> listeners_;
    mutable std::set<std::string> warned_;
};

}  // namespace qv
