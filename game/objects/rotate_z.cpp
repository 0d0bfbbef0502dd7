/*
 * Advances only z in a copy of the start rotation, then writes the whole rotation back each frame.
 */
#include "game/objects/rotate_z.h"

#include "engine/object.h"
#include "engine/time.h"

namespace qv {

void RotateZ::OnStarted() {
    angle = object().rotation();
}

void RotateZ::Frame() {
    angle.z += speed * time().deltaTime;
    object().SetRotation(angle);
}

}  // namespace qv
