#include "game/core/loading_panel.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/object.h"
#include "game/core/rx_manager.h"

namespace qv {

void LoadingPanel::OnCreated() {
    // Subscribed at creation, before any component starts: the gameplay manager's first loadingScreen,
    // published from its OnStarted, must find the panel listening.
    RxManager::loadingScreen.Subscribe([this](const std::function<void()>& a) { setAction(a); })
        .AddTo(object());
    // With a cover animation that ends on the event "DoneLoading", the animation decides when the screen
    // is covered; without one, coverSeconds does.
    if (Animator* animator = object().GetComponent<Animator>())
        for (const AnimationClip& clip : animator->controller.clips)
            for (const AnimationEvent& event : clip.events)
                if (event.function == DONE_LOADING_EVENT) cover_ = animator->refAs<Animator>();
    if (Animator* animator = cover_.Get())
        animator->AddEventListener(
            DONE_LOADING_EVENT, [this] { DoneLoading(); }, this);
    object().SetActive(false);
}

void LoadingPanel::setAction(std::function<void()> action) {
    action_ = std::move(action);
    object().SetActive(true);
    // A second request while the screen is still being covered rides on the same cover.
    if (covering_) return;
    if (!object().activeInHierarchy()) {
        // Nothing can be drawn under a hidden parent; a game stuck behind a cover that never ends is worse
        // than running the action uncovered.
        Log::Warning("LoadingPanel '" + object().name() +
                     "': its parent is hidden, running the action at once");
        DoneLoading();
        return;
    }
    covering_ = true;
    if (Animator* animator = cover_.Get()) {
        // From the start: a request made by the action that just ran finds the panel still shown.
        const auto& states = animator->controller.states;
        const std::string& first = animator->controller.defaultState.empty() && !states.empty()
                                       ? states.front().name
                                       : animator->controller.defaultState;
        animator->Play(first);
        return;
    }
    StartRoutine(Cover());
}

void LoadingPanel::DoneLoading() {
    covering_ = false;
    StopAllRoutines();
    if (!snapOnGame.empty())
        if (auto* audio = engine().GetSystem<AudioSystem>())
            audio->mixer().TransitionTo(snapOnGame, SNAPSHOT_TRANSITION_SECONDS);
    // Forgotten before it runs: the action may itself ask for another loading screen.
    auto action = std::move(action_);
    action_ = nullptr;
    if (action) action();
    if (!covering_) object().SetActive(false);
}

bool LoadingPanel::shown() const {
    return object().activeSelf();
}

Routine LoadingPanel::Cover() {
    co_await WaitRealSeconds{coverSeconds};
    DoneLoading();
}

}  // namespace qv
