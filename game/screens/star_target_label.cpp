/*
 * Keeps the star limits published through RxManager and, each frame, compares them with the HUD's
 * timer to rebuild the label's text.
 */
#include "game/screens/star_target_label.h"

#include <string>

#include "engine/object.h"
#include "game/core/rx_manager.h"
#include "game/screens/gameplay_panel.h"
#include "game/screens/screen_util.h"

namespace qv {

void StarTargetLabel::OnCreated() {
    RxManager::timeGet1Star.Subscribe([this](int s) { limits_[0] = s; }).AddTo(object());
    RxManager::timeGet2Star.Subscribe([this](int s) { limits_[1] = s; }).AddTo(object());
    RxManager::timeGet3Star.Subscribe([this](int s) { limits_[2] = s; }).AddTo(object());
}

// Tries the hardest limit first. With limits_ at {60, 40, 25}, 25.00 s no longer earns three stars
// but is below 40, so the result is 2 and the label shows 40.00. Limits still at 0 give 0 stars,
// hence an empty label.
int StarTargetLabel::StarsInReach(float seconds) const {
    // The map's own rule: strictly below a limit earns its stars.
    for (int stars = 3; stars >= 1; --stars)
        if (seconds < static_cast<float>(limits_[stars - 1])) return stars;
    return 0;
}

void StarTargetLabel::Frame() {
    Text* label = textTarget.Get();
    const GameplayPanel* hud = panel.Get();
    if (!label || !hud) return;
    const int stars = StarsInReach(hud->timeStart());
    std::string text;
    if (stars > 0) {
        for (int i = 0; i < stars; ++i) text += "\u2605";
        text += " " + screen::FormatF2(static_cast<float>(limits_[stars - 1]));
    }
    label->text = text;
}

}  // namespace qv
