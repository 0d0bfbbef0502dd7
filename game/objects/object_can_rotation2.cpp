/*
 * A tagged entry disables the collider in cl and sets xoay; each physics step then lowers the
 * body's angle until it is at or below xoayToiGocBaoNhieu.
 */
#include "game/objects/object_can_rotation2.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"

namespace qv {

void ObjectCanRotation2::OnStarted() {
    // Without a box collider cl stays unset, and an entry starts the turn but switches nothing
    // off.
    if (!cl)
        if (auto* box = object().GetComponent<BoxCollider>()) cl = box->refAs<Collider>();
    if (auto* body = object().GetComponent<Rigidbody>()) rb2D = body->refAs<Rigidbody>();
}

void ObjectCanRotation2::OnTriggerEnter(Collider& other) {
    if (other.object().tag() != TRIGGER_TAG) return;
    xoay = true;
    if (Collider* c = cl.Get()) c->SetEnabled(false);
}

void ObjectCanRotation2::FixedStep() {
    if (!xoay) return;
    Rigidbody* body = rb2D.Get();
    if (!body) {
        if (!warned_)
            Log::Error("ObjectCanRotation2 on '" + object().name() +
                       "' has no Rigidbody on its object; it cannot turn");
        warned_ = true;
        xoay = false;
        return;
    }
    const float before = body->rotation();
    body->MoveRotation(before - tocDoXoay * time().fixedDeltaTime);
    // The angle before the turn decides: with a goal of 0 and 2 per step, 3 goes to 1, -1 and -3,
    // then stops.
    if (before <= xoayToiGocBaoNhieu) xoay = false;
}

}  // namespace qv
