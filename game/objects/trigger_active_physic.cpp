/*
 * Puts the set in the opposite of isActiveOnTrigger at each enabling, and in that state itself
 * when Counts accepts an entrant.
 */
#include "game/objects/trigger_active_physic.h"

namespace qv {

void TriggerActivePhysic::OnEnabled() {
    Active(!isActiveOnTrigger);
}

void TriggerActivePhysic::OnTriggerEnter(Collider& other) {
    if (Counts(other, tagTrigger)) Active(isActiveOnTrigger);
}

}  // namespace qv
