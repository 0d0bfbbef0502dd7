// Easing functions: progress 0..1 in, eased progress out. Every function maps 0 to exactly 0 and 1 to
// exactly 1 (inputs outside 0..1 are clamped), so a tween always lands on its end value. Back and elastic
// overshoot in between.
#pragma once

namespace qv {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,  // the tweens' default: quick start, soft landing, the feel of a phone interface
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

float ApplyEase(Ease ease, float t);

}  // namespace qv
