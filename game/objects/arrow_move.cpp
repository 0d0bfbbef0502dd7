/*
 * Moves towards the marker's current position at each fixed step, so a moving marker is chased.
 */
#include "game/objects/arrow_move.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/time.h"
#include "game/objects/platform_motion.h"

namespace qv {

void ArrowMove::FixedStep() {
    if (!startMove) return;
    Object* marker = moveToThis.Get();
    if (!marker) {
        // Logs once per component instead of at every step.
        if (!warned_)
            Log::Error("ArrowMove on '" + object().name() + "' has no moveToThis; it stays where it is");
        warned_ = true;
        return;
    }
    // At speed 2 and a 0.02 s step, the limit is 0.04 m.
    object().SetPosition(MoveTowards(object().position(), marker->position(), speed * time().fixedDeltaTime));
}

}  // namespace qv
