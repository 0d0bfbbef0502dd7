/*
 * Publishes triggerTrap on contact with a masked layer; PlayerManager's isDie_ makes repeats after
 * the first crash do nothing.
 */
#include "game/bike/moto_trigger_script.h"

#include "engine/object.h"
#include "engine/physics/collision.h"
#include "game/core/rx_manager.h"

namespace qv {

void MotoTriggerScript::OnCollisionEnter(const Collision& collision) {
    if ((layermask >> (collision.object().layer() & 31)) & 1u) RxManager::triggerTrap.Publish(true);
}

}  // namespace qv
