/*
 * Adds to a stored copy of the start rotation and writes all three angles back each frame.
 */
#include "game/objects/rotate.h"

#include "engine/object.h"
#include "engine/time.h"

namespace qv {

void Rotate::OnStarted() {
    angle = object().rotation();
}

void Rotate::Frame() {
    angle.y += SPEED * time().deltaTime;
    object().SetRotation(angle);
}

}  // namespace qv
