/*
 * Looks up the body once at creation and adds speedRotation to its angle each physics step;
 * without a body nothing turns.
 */
#include "game/objects/saw_trigger_script.h"

#include "engine/object.h"
#include "engine/physics/rigidbody.h"

namespace qv {

void SawTriggerScript::OnCreated() {
    rb = object().GetComponent<Rigidbody>();
}

void SawTriggerScript::FixedStep() {
    if (rb) rb->SetRotation(rb->rotation() + speedRotation);
}

}  // namespace qv
