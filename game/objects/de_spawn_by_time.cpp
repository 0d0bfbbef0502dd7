#include "game/objects/de_spawn_by_time.h"

#include "engine/object.h"
#include "game/objects/smart_pool.h"

namespace qv {

void DeSpawnByTime::OnEnabled() {
    StartRoutine(WaitAndDespawn());
}

void DeSpawnByTime::OnDisabled() {
    // Deactivating the object cancels the wait already; disabling only this component must too.
    StopAllRoutines();
}

Routine DeSpawnByTime::WaitAndDespawn() {
    co_await WaitSeconds{time};
    if (SmartPool* pool = SmartPool::Instance()) pool->Despawn(object());
}

}  // namespace qv
