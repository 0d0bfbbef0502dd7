/*
 * Takes the linked body out of the simulation at creation; a tagged entry puts it back and then
 * applies the force.
 */
#include "game/objects/tnt_add_force_object.h"

#include "engine/object.h"
#include "engine/physics/box_collider.h"

namespace qv {

void TNTAddForceObject::OnCreated() {
    if (rbObject) rbObject->SetSimulated(false);
    col = object().GetComponent<BoxCollider>();
}

void TNTAddForceObject::OnTriggerEnter(Collider& other) {
    if (other.object().tag() != TRIGGER_TAG || !rbObject) return;
    rbObject->SetSimulated(true);
    Vec2 piece = rbObject->object().position().xy();
    Vec2 crate = TNT ? TNT->position().xy() : piece;
    // Normalising makes the push independent of distance: an offset of (3, 4) with force 10 gives
    // (6, 8).
    rbObject->AddForce((piece - crate).Normalized() * force, ForceMode::Force);
    if (col) col->SetEnabled(false);
}

}  // namespace qv
