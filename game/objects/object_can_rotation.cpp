/*
 * A tagged entry sets xoay and switches a collider off; each physics step then raises the body's
 * angle until it has reached xoayToiGocBaoNhieu. The body, and the collider if none was set, are
 * looked up at the start.
 */
#include "game/objects/object_can_rotation.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"

namespace qv {

void ObjectCanRotation::OnStarted() {
    if (!cl) {
        // The box first (normally the trigger area); any collider of the object will do otherwise.
        if (auto* box = object().GetComponent<BoxCollider>())
            cl = box->refAs<Collider>();
        else if (auto* any = object().GetComponent<Collider>())
            cl = any->refAs<Collider>();
    }
    if (auto* body = object().GetComponent<Rigidbody>()) rb2D = body->refAs<Rigidbody>();
}

void ObjectCanRotation::OnTriggerEnter(Collider& other) {
    if (other.object().tag() != TRIGGER_TAG) return;
    xoay = true;
    if (Collider* c = cl.Get()) c->SetEnabled(false);
}

void ObjectCanRotation::FixedStep() {
    if (!xoay) return;
    Rigidbody* body = rb2D.Get();
    if (!body) {
        if (!warned_)
            Log::Error("ObjectCanRotation on '" + object().name() +
                       "' has no Rigidbody on its object; it cannot turn");
        warned_ = true;
        // This ends the attempts until another entry sets xoay again; the error is still logged
        // only once.
        xoay = false;
        return;
    }
    const float before = body->rotation();
    body->MoveRotation(before + tocDoXoay * time().fixedDeltaTime);
    // The angle from before this step's turn is tested, so the turn ends past the goal: with a
    // goal of 90 and 2 per step, 87 goes to 89, 91 and 93, then stops.
    if (before >= xoayToiGocBaoNhieu) xoay = false;
}

}  // namespace qv
