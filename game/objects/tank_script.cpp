/*
 * Turns the linked body Dynamic when a collider with the trigger tag enters; nothing here turns it
 * back.
 */
#include "game/objects/tank_script.h"

#include "engine/object.h"
#include "engine/physics/collider.h"

namespace qv {

void TankScript::OnTriggerEnter(Collider& other) {
    if (other.object().tag() == TRIGGER_TAG && tank) tank->SetBodyType(RigidbodyType::Dynamic);
}

}  // namespace qv
