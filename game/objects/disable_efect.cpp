/*
 * Enabling starts a timed wait that deactivates the whole object.
 */
#include "game/objects/disable_efect.h"

#include "engine/object.h"

namespace qv {

void DisableEfect::OnEnabled() {
    StartRoutine(WaitAndDisable());
}

void DisableEfect::OnDisabled() {
    // A wait left over from an earlier enabling would otherwise cut the next one short.
    StopAllRoutines();
}

Routine DisableEfect::WaitAndDisable() {
    co_await WaitSeconds{DELAY_SECONDS};
    object().SetActive(false);
}

}  // namespace qv
