/*
 * A matching entry sets xoay, and each physics step then adds to the body's angle, with no end
 * angle.
 */
#include "game/objects/object_trigger_rotation.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace qv {

void ObjectTriggerRotation::OnTriggerEnter(Collider& other) {
    if (other.object().tag() == TriggerWithWho) xoay = true;
}

void ObjectTriggerRotation::FixedStep() {
    if (!xoay) return;
    Rigidbody* body = rbObject.Get();
    if (!body) {
        if (!warned_)
            Log::Error("ObjectTriggerRotation on '" + object().name() + "' has no rbObject; nothing spins");
        warned_ = true;
        return;
    }
    // No time factor: a speed of 2 at 50 steps per second gives 100 degrees per second.
    body->SetRotation(body->rotation() + speed);
}

}  // namespace qv
