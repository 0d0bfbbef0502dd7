#include "game/core/black_panel.h"

#include "engine/log.h"
#include "engine/object.h"
#include "game/core/rx_manager.h"

namespace qv {

void BlackPanel::OnCreated() {
    // Subscribed at creation, like the loading screen, so that a publish from any OnStarted is heard.
    RxManager::blackPanel.Subscribe([this](const std::function<void()>& a) { setAction(a); }).AddTo(object());
    object().SetActive(false);
}

void BlackPanel::setAction(std::function<void()> action) {
    action_ = std::move(action);
    object().SetActive(true);
    // A second request while the screen is still being covered rides on the same cover.
    if (covering_) return;
    if (!object().activeInHierarchy()) {
        // Nothing can be drawn under a hidden parent; a game stuck behind a cover that never ends is worse
        // than running the action uncovered.
        Log::Warning("BlackPanel '" + object().name() +
                     "': its parent is hidden, running the action at once");
        DoneLoading();
        return;
    }
    covering_ = true;
    StartRoutine(Cover());
}

void BlackPanel::DoneLoading() {
    covering_ = false;
    StopAllRoutines();
    // Forgotten before it runs: the action may itself ask for another fade.
    auto action = std::move(action_);
    action_ = nullptr;
    if (action) action();
    if (!covering_) object().SetActive(false);
}

bool BlackPanel::shown() const {
    return object().activeSelf();
}

Routine BlackPanel::Cover() {
    co_await WaitRealSeconds{coverSeconds};
    DoneLoading();
}

}  // namespace qv
