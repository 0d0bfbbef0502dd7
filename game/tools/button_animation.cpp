#include "game/tools/button_animation.h"

#include "engine/anim/tween_effects.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/ui/button.h"

namespace qv {

void ButtonAnimation::PhongToThuNho(Button* button) {
    if (!button) return;
    pulse_.Cancel();
    // Real time: a pulsing button on a screen shown over a paused ride keeps pulsing.
    pulse_ = Tweens::Of(engine()).Play(Pulse(button->object(), PEAK, GROW_SECONDS, SHRINK_SECONDS));
}

void ButtonAnimation::OnEnabled() {
    PhongToThuNho(btnAnimation.Get());
}

void ButtonAnimation::OnDisabled() {
    pulse_.Cancel();
}

}  // namespace qv
