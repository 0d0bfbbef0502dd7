#include "game/screens/countdown_script.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "game/screens/screen_util.h"

namespace qv {

void CountdownScript::OnEnabled() {
    StartRoutine(Countdown());
}

Routine CountdownScript::Countdown() {
    engine().time().timeScale = 0.0f;
    for (const char* step : {"3", "2", "1", "GO!!!"}) {
        screen::SetShown(countdownText, true);
        if (Text* t = countdownText.Get()) t->text = step;
        co_await WaitRealSeconds{STEP_SECONDS};
    }
    screen::SetShown(countdownText, false);
    engine().time().timeScale = 1.0f;
}

}  // namespace qv
