/*
 * A matching entry starts a coroutine that sleeps, then deactivates this component's own object.
 */
#include "game/objects/wood_script.h"

#include "engine/object.h"
#include "engine/physics/collider.h"

namespace qv {

void WoodScript::OnTriggerEnter(Collider& other) {
    if (other.object().tag() == triggerWithWho) StartRoutine(WaitAndDisable(timeToDisable));
}

Routine WoodScript::WaitAndDisable(float waitTime) {
    // The delay was passed in at the entry, so changing timeToDisable later leaves running waits
    // alone.
    co_await WaitSeconds{waitTime};
    object().SetActive(false);
}

}  // namespace qv
