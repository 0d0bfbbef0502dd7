/*
 * Turns a body in fixed steps: OnStarted finds the collider and body, OnTriggerEnter raises xoay,
 * and FixedStep turns while it is up and lowers it at the stop angle.
 */
#include "game/objects/turn_to_angle.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"

namespace qv {

void TurnToAngle::OnStarted() {
    if (!cl) {
        // The box first (normally the trigger area).
        if (auto* box = object().GetComponent<BoxCollider>())
            cl = box->refAs<Collider>();
        else if (anyColliderFallback_)
            if (auto* any = object().GetComponent<Collider>()) cl = any->refAs<Collider>();
    }
    if (auto* body = object().GetComponent<Rigidbody>()) rb2D = body->refAs<Rigidbody>();
}

void TurnToAngle::OnTriggerEnter(Collider& other) {
    if (other.object().tag() != TRIGGER_TAG) return;
    xoay = true;
    if (Collider* c = cl.Get()) c->SetEnabled(false);
}

void TurnToAngle::FixedStep() {
    if (!xoay) return;
    Rigidbody* body = rb2D.Get();
    if (!body) {
        if (!warned_)
            Log::Error(std::string(name_) + " on '" + object().name() +
                       "' has no Rigidbody on its object; it cannot turn");
        warned_ = true;
        // Ends this attempt; a later entry may raise the flag again, but warned_ keeps the error
        // from being logged twice.
        xoay = false;
        return;
    }
    // Read before the move, so the stop test sees where earlier steps left the body. With
    // direction +1, a stop at 90, 100 deg/s and 0.02 s steps, the step that reads 90 still asks
    // for 92.
    const float before = body->rotation();
    body->MoveRotation(before + direction_ * tocDoXoay * time().fixedDeltaTime);
    if (direction_ > 0 ? before >= xoayToiGocBaoNhieu : before <= xoayToiGocBaoNhieu) xoay = false;
}

}  // namespace qv
