/*
 * Makes a hanging body dynamic on the first matching entry, then disables the collider found on
 * its own object.
 */
#include "game/objects/xich_du_script.h"

#include "engine/object.h"
#include "engine/physics/collider.h"

namespace qv {

void XichDuScript::OnTriggerEnter(Collider& other) {
    if (other.object().tag() != whoTrigger) return;
    if (day1) day1->SetBodyType(RigidbodyType::Dynamic);
    // Done even when day1 is unset.
    if (auto* area = object().GetComponent<Collider>()) area->SetEnabled(false);
}

}  // namespace qv
