#include "game/objects/saw_two.h"

#include "engine/time.h"

namespace qv {

void SawTwo::Frame() {
    if (!bezierS || !rb) return;
    currentTime += huong ? time().deltaTime : -time().deltaTime;
    if (bezierS->closed) {
        if (currentTime > timeMove)
            currentTime = 0.0f;
        else if (currentTime < 0.0f)
            currentTime = timeMove;
    } else if (currentTime < 0.0f || currentTime > timeMove) {
        // Turns back at either end; the overshoot is kept, so this frame's point lies a touch past the end.
        huong = currentTime < 0.0f;
    }
    const float fraction = timeMove != 0.0f ? currentTime / timeMove : 0.0f;
    point = bezierS->GetPoint(velocity.Evaluate(fraction));
    rb->MovePosition(point.xy());
}

}  // namespace qv
