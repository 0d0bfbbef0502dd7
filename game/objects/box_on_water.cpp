/*
 * Publishes triggerTrap for each Player collider that enters and leaves the crash to the
 * subscribers.
 */
#include "game/objects/box_on_water.h"

#include "engine/object.h"
#include "engine/physics/collider.h"
#include "game/core/rx_manager.h"

namespace qv {

void BoxOnWater::OnTriggerEnter(Collider& other) {
    if (other.object().tag() == TRIGGER_TAG) RxManager::triggerTrap.Publish(true);
}

}  // namespace qv
