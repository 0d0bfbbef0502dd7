#include "game/core/cover_panel.h"

#include <string>

#include "engine/log.h"
#include "engine/object.h"

namespace qv {

void CoverPanel::OnCreated() {
    // Subscribed at creation, before any component starts: the gameplay manager's first loadingScreen,
    // published from its OnStarted, must find the panel listening.
    channel_.Subscribe([this](const std::function<void()>& a) { setAction(a); }).AddTo(object());
    if (Animator* animator = object().GetComponent<Animator>())
        for (const AnimationClip& clip : animator->controller.clips)
            for (const AnimationEvent& event : clip.events)
                if (event.function == DONE_LOADING_EVENT) cover_ = animator->refAs<Animator>();
    if (Animator* animator = cover_.Get())
        animator->AddEventListener(
            DONE_LOADING_EVENT, [this] { DoneLoading(); }, this);
    object().SetActive(false);
}

void CoverPanel::setAction(std::function<void()> action) {
    action_ = std::move(action);
    object().SetActive(true);
    // A second request while the screen is still being covered rides on the same cover.
    if (covering_) return;
    if (!object().activeInHierarchy()) {
        // Nothing can be drawn under a hidden parent; a game stuck behind a cover that never ends is worse
        // than running the action uncovered.
        Log::Warning(std::string(name_) + " '" + object().name() +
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

void CoverPanel::DoneLoading() {
    covering_ = false;
    StopAllRoutines();
    OnCovered();
    // Forgotten before it runs: the action may itself ask for another cover.
    auto action = std::move(action_);
    action_ = nullptr;
    if (action) action();
    if (!covering_) object().SetActive(false);
}

bool CoverPanel::shown() const {
    return object().activeSelf();
}

Routine CoverPanel::Cover() {
    co_await WaitRealSeconds{coverSeconds};
    DoneLoading();
}

}  // namespace qv
