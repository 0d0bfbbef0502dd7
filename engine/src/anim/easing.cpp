/*
 * Maps linear progress from 0 to 1 onto an easing curve. ApplyEase pins both ends and picks the
 * formula; bounce and elastic have a helper for the "out" form, and their "in" and "in-out" forms
 * are mirrored from it. Back and elastic curves leave the range 0 to 1 on the way, so callers must
 * accept such values.
 */
#include "engine/anim/easing.h"

#include <cmath>

#include "engine/math.h"

namespace qv {
namespace {

// Overshoot of the back curves: about 10 % past the end, the usual amount for a button that pops.
constexpr float BACK = 1.70158f;
// Each half of the in-out curve is scaled by 0.5, which would halve the overshoot; the larger
// constant brings it back to about 10 %.
constexpr float BACK_IN_OUT = BACK * 1.525f;

float OutBounce(float t) {
    // Four parabolic hops of shrinking height (the classic 7.5625 / 2.75 construction).
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A sine that swings around 1 and fades by 2^(-10t). One swing takes 0.3 of the time, and the
// shift of 0.75 makes the sine -1 at t = 0, so the curve starts at 0.
float OutElastic(float t) {
    constexpr float period = 2.0f * kPi / 3.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * period) + 1.0f;
}

}  // namespace

float ApplyEase(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    // Pinned because not each formula lands exactly: OutElastic(1) is about 1.0005.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The two halves meet at 0.5 and mirror each other: 0.25 gives 0.125 and 0.75 gives
            // 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * kPi));
        case Ease::InBack:
            // Negative until t reaches BACK / (BACK + 1), about 0.63: this is the pull back before
            // the move.
            return t * t * ((BACK + 1.0f) * t - BACK);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + u * u * ((BACK + 1.0f) * u + BACK);
        }
        case Ease::InOutBack: {
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * u * u * ((BACK_IN_OUT + 1.0f) * u - BACK_IN_OUT);
            u -= 2.0f;
            return 0.5f * (u * u * ((BACK_IN_OUT + 1.0f) * u + BACK_IN_OUT) + 2.0f);
        }
        case Ease::InElastic:
            // The "out" curve turned around in both time and value.
            return 1.0f - OutElastic(1.0f - t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            // Each half runs the full curve at double speed and half height: t = 0.25 uses
            // OutElastic(0.5), and so does t = 0.75.
            return t < 0.5f ? 0.5f * (1.0f - OutElastic(1.0f - 2.0f * t))
                            : 0.5f * (1.0f + OutElastic(2.0f * t - 1.0f));
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    // Reached only by a value outside the cases above, which is then treated as linear.
    return t;
}

}  // namespace qv
