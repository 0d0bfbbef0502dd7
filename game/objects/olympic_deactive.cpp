/*
 * An entry that passes Counts for tagTrigger starts a delayed switch to off.
 */
#include "game/objects/olympic_deactive.h"

namespace qv {

void OlympicDeactive::OnTriggerEnter(Collider& other) {
    if (Counts(other, tagTrigger)) StartRoutine(SwitchAfter(delay, false));
}

}  // namespace qv
