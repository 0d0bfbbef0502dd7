/*
 * Passes a matching entry to the base's SwitchAfter with state false, so it only switches off.
 */
#include "game/objects/trigger_deactive.h"

namespace qv {

void TriggerDeactive::OnTriggerEnter(Collider& other) {
    if (Counts(other, tagTrigger)) StartRoutine(SwitchAfter(waitTime, false));
}

}  // namespace qv
