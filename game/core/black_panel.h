// The black fade: fades the screen to black, runs an action behind it and fades back. Shown on every
// `blackPanel` publish. Unlike the loading screen it leaves the sound mix alone.
//
// hidden → setAction → shown, covering for coverSeconds of real time → DoneLoading → hidden.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/routine.h"

namespace qv {

class BlackPanel : public Component {
  public:
    // Time the fade takes to reach black (real seconds, so it runs while the game is paused).
    float coverSeconds = 0.35f;

    static void Reflect(Fields<BlackPanel>& f) { f.Field("coverSeconds", &BlackPanel::coverSeconds, "s"); }

    // Keeps `action` (replacing one not yet run) and starts the fade.
    void setAction(std::function<void()> action);
    // The screen is black: runs the kept action once, forgets it, and hides the panel.
    void DoneLoading();

    bool shown() const;
    bool hasAction() const { return static_cast<bool>(action_); }

    void OnCreated() override;

  private:
    // Stands in for the show animation, whose last event will call DoneLoading once the animator exists.
    Routine Cover();

    std::function<void()> action_;
    bool covering_ = false;
};

}  // namespace qv
