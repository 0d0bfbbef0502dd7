/*
 * Latches a flag on the first matching entry, which Awake() then reports to SawPathWalker; nothing
 * here clears it.
 */
#include "game/objects/trigger_and_rotation.h"

#include "engine/object.h"
#include "engine/physics/collider.h"

namespace qv {

void TriggerAndRotation::OnTriggerEnter(Collider& other) {
    if (other.object().tag() == WAKE_TAG) xoay = true;
}

}  // namespace qv
