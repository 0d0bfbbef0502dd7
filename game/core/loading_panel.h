// The loading screen: covers the whole screen, runs an action behind it (loading a map, opening the home
// screen) and uncovers. Shown on every `loadingScreen` publish.
//
// hidden → setAction → shown, covering for coverSeconds of real time → DoneLoading → hidden.
#pragma once

#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/routine.h"

namespace qv {

class LoadingPanel : public Component {
  public:
    // Mixer snapshot the game's sound returns to once the screen is uncovered.
    std::string snapOnGame = "Gameplay";  // a snapshot of data/audio/mixer.json
    // Time the screen takes to cover when it has no cover animation (real seconds, so it runs while the
    // game is paused). An Animator on the panel whose clip fires DONE_LOADING_EVENT sets the time instead.
    float coverSeconds = 0.35f;

    static constexpr const char* DONE_LOADING_EVENT = "DoneLoading";

    static constexpr float SNAPSHOT_TRANSITION_SECONDS = 0.2f;

    static void Reflect(Fields<LoadingPanel>& f) {
        f.Field("snapOnGame", &LoadingPanel::snapOnGame);
        f.Field("coverSeconds", &LoadingPanel::coverSeconds, "s");
    }

    // Keeps `action` (replacing one not yet run) and shows the loading screen.
    void setAction(std::function<void()> action);
    // The screen is covered: runs the kept action once, forgets it, and hides the loading screen.
    void DoneLoading();

    bool shown() const;
    bool hasAction() const { return static_cast<bool>(action_); }

    void OnCreated() override;

  private:
    // The cover without an animation.
    Routine Cover();

    std::function<void()> action_;
    bool covering_ = false;
    Ref<Animator> cover_;
};

}  // namespace qv
