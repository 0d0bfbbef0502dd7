/*
 * Each physics step advances a clock within the pass, turns or wraps it at the ends, maps it
 * through the easing curve to a spline point and moves the body there.
 */
#include "game/objects/dichuyen.h"

#include "engine/anim/bezier_spline.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"

namespace qv {

void Dichuyen::FixedStep() {
    BezierSpline* spline = bezierS.Get();
    Rigidbody* body = rb.Get();
    // A pass of no length would divide by zero and hand the physics a position that is not a number.
    if (!spline || !body || !(timeMove > 0.0f)) {
        if (!warned_)
            Log::Error("Dichuyen on '" + object().name() + "' needs " +
                       (!spline ? "a bezierS spline"
                        : !body ? "an rb body"
                                : "a timeMove above 0") +
                       "; it stays where it is");
        warned_ = true;
        return;
    }
    const float dt = time().fixedDeltaTime;
    currentTime += huong ? dt : -dt;
    if (spline->closed) {
        // The overshoot is dropped on a wrap: with a timeMove of 2, a time of 2.01 becomes 0, not
        // 0.01.
        if (currentTime > timeMove)
            currentTime = 0.0f;
        else if (currentTime < 0.0f)
            currentTime = timeMove;
    } else if (loop && (currentTime < 0.0f || currentTime > timeMove)) {
        // Below 0 the clock turns forwards, past timeMove it turns backwards.
        huong = currentTime < 0.0f;
    }
    // This also holds an open curve without loop at its end.
    currentTime = Clamp(currentTime, 0.0f, timeMove);
    point = spline->GetPoint(velocity.Evaluate(currentTime / timeMove));
    body->MovePosition(point.xy());
}

}  // namespace qv
