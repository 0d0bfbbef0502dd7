/*
 * Publishes triggerTrap when the entered collider's layer has its bit in layermask; the & 31 keeps
 * the shift in range.
 */
#include "game/bike/body_trigger_script.h"

#include "engine/object.h"
#include "engine/physics/collider.h"
#include "game/core/rx_manager.h"

namespace qv {

void BodyTriggerScript::OnTriggerEnter(Collider& other) {
    if ((layermask >> (other.object().layer() & 31)) & 1u) RxManager::triggerTrap.Publish(true);
}

}  // namespace qv
