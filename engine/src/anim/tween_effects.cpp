/*
 * Ready-made tweens: an endless grow-and-shrink of an object's scale, and a number that counts up
 * or down to its target.
 */
#include "engine/anim/tween_effects.h"

#include <cmath>

namespace qv {

// Shrinks to a scale of 1, not to the scale the object had before; only the first growth starts
// from that.
Tween Pulse(Object& button, float peak, float growSeconds, float shrinkSeconds) {
    return Tween::Sequence(
               {Tween::Scale(button, peak, growSeconds), Tween::Scale(button, 1.0f, shrinkSeconds)})
        .SetLoops(Tween::INFINITE_LOOPS)
        .SetRealTime()
        .SetStopWhenInactive();
}

Tween CountUp(Object& label, int from, int to, float seconds, std::function<void(int)> show) {
    return Tween::Progress(label, seconds,
                           [from, to, show = std::move(show)](float t) {
                               if (!show) return;
                               // The last update shows `to` itself, without any rounding.
                               if (t >= 1.0f) {
                                   show(to);
                                   return;
                               }
                               // In double: coin balances are beyond a float's exact integers.
                               double value = from + (static_cast<double>(to) - from) * t;
                               // Drops the fraction, so counting from 0 to 10 shows 9 at t = 0.99.
                               show(static_cast<int>(std::trunc(value)));
                           })
        .SetEase(Ease::Linear)
        .SetStopWhenInactive();
}

}  // namespace qv
