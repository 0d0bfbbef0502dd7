/*
 * Enabling arms the glide, and each physics step then moves the body towards wherever the marker
 * is at that moment.
 */
#include "game/objects/move_object_script.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "game/objects/platform_motion.h"

namespace qv {

void MoveObjectScript::OnStarted() {
    // The body is looked up only here, so one added after the start is not picked up.
    if (auto* body = object().GetComponent<Rigidbody>()) rb = body->refAs<Rigidbody>();
}

void MoveObjectScript::FixedStep() {
    if (!startMove) return;
    Object* marker = moveToThis.Get();
    Rigidbody* body = rb.Get();
    if (!marker || !body) {
        if (!warned_)
            Log::Error("MoveObjectScript on '" + object().name() + "' needs " +
                       (marker ? "a Rigidbody on its object" : "a moveToThis marker") +
                       "; it stays where it is");
        warned_ = true;
        return;
    }
    // At 2 m/s and a step of 0.02 s the reach is 0.04 m; a marker nearer than that is met exactly.
    body->MovePosition(
        MoveTowards(object().position(), marker->position(), speed * time().fixedDeltaTime).xy());
}

}  // namespace qv
