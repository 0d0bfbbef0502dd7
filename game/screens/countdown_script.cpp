#include "game/screens/countdown_script.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "game/screens/screen_util.h"

namespace qv {

void CountdownScript::OnEnabled() {
    StartRoutine(Countdown());
}

void CountdownScript::OnDisabled() {
    // The routine dies with the object: a count cut short would leave the game frozen for good.
    if (!counting_) return;
    counting_ = false;
    engine().time().timeScale = 1.0f;
}

Routine CountdownScript::Countdown() {
    counting_ = true;
    engine().time().timeScale = 0.0f;
    for (const char* step : {"3", "2", "1", "GO!!!"}) {
        screen::SetShown(countdownText, true);
        if (Text* t = countdownText.Get()) t->text = step;
        co_await WaitRealSeconds{STEP_SECONDS};
    }
    screen::SetShown(countdownText, false);
    engine().time().timeScale = 1.0f;
    counting_ = false;
}

}  // namespace qv
