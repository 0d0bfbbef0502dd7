/*
 * An entry that passes Counts for tagTrigger starts a delayed switch to on.
 */
#include "game/objects/olympic_active.h"

namespace qv {

void OlympicActive::OnTriggerEnter(Collider& other) {
    if (Counts(other, tagTrigger)) StartRoutine(SwitchAfter(delay, true));
}

}  // namespace qv
