// Two interface effects the screens share, as tweens to hand to Tweens::Play (adjust them before playing).
#pragma once

#include <functional>

#include "engine/anim/tween.h"

namespace qv {

// The pulse that draws the eye to a button: scale to `peak` over `growSeconds`, back to 1 over
// `shrinkSeconds`, again and again. Starts from the button's current size, runs on real time (screens
// pulse while the game is paused) and stops where it is when the button is hidden or destroyed, or by
// Tweens::Cancel(button).
Tween Pulse(Object& button, float peak = 1.2f, float growSeconds = 0.5f, float shrinkSeconds = 1.0f);

// A number label counting linearly from `from` to `to` over `seconds` of game time: `show` gets `from` at
// once (when played), then every frame the value reached, truncated toward zero, and finally exactly `to`.
// Stops where it is when the label is hidden or destroyed.
Tween CountUp(Object& label, int from, int to, float seconds, std::function<void(int)> show);

}  // namespace qv
