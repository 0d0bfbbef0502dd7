// What the loading screen and the black fade share: a panel that covers the screen, runs an action behind
// it and uncovers. Shown on every publish of its channel.
//
// hidden → setAction → shown, covering → DoneLoading → hidden.
//
// The cover ends on DoneLoading: called by an Animator on the panel whose clip fires DONE_LOADING_EVENT when
// the screen is covered, or, without such an animation, after coverSeconds of real time (so it runs while
// the game is paused).
#pragma once

#include <functional>

#include "engine/anim/animator.h"
#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "game/core/subject.h"

namespace qv {

class CoverPanel : public Component {
  public:
    static constexpr const char* DONE_LOADING_EVENT = "DoneLoading";

    float coverSeconds = 0.35f;  // s, the cover without an animation

    // Keeps `action` (replacing one not yet run) and shows the panel.
    void setAction(std::function<void()> action);
    // The screen is covered: runs the kept action once, forgets it, and hides the panel.
    void DoneLoading();

    bool shown() const;
    bool hasAction() const { return static_cast<bool>(action_); }

    void OnCreated() override;

  protected:
    CoverPanel(Subject<std::function<void()>>& channel, const char* name) : channel_(channel), name_(name) {}
    // Runs once the screen is covered, before the action.
    virtual void OnCovered() {}

    template <class T>
    static void ReflectCover(Fields<T>& f) {
        f.Field("coverSeconds", static_cast<float T::*>(&CoverPanel::coverSeconds), "s");
    }

  private:
    Routine Cover();

    Subject<std::function<void()>>& channel_;
    const char* name_;
    std::function<void()> action_;
    bool covering_ = false;
    Ref<Animator> cover_;
};

}  // namespace qv
