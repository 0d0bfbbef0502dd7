/*
 * A matching entry sets isMoving, which nothing here clears; each physics step then brings the
 * object nearer to the target's current position.
 */
#include "game/objects/object_trigger_move.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/time.h"
#include "game/objects/platform_motion.h"

namespace qv {

void ObjectTriggerMove::OnTriggerEnter(Collider& other) {
    if (other.object().tag() == TriggerWithWho) isMoving = true;
}

void ObjectTriggerMove::FixedStep() {
    if (!isMoving) return;
    Object* target = moveToThis.Get();
    if (!target) {
        if (!warned_)
            Log::Error("ObjectTriggerMove on '" + object().name() +
                       "' has no moveToThis; it stays where it is");
        warned_ = true;
        return;
    }
    // At 3 m/s and a step of 0.02 s it covers at most 0.06 m, depth included.
    object().SetPosition(
        MoveTowards(object().position(), target->position(), speedMove * time().fixedDeltaTime));
}

}  // namespace qv
