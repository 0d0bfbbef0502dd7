/*
 * Turns the rider's first entry into one preloadCheckpoint event that carries the linked
 * checkpoint.
 */
#include "game/maps/trigger_preload_check_point.h"

#include "engine/object.h"
#include "engine/physics/collider.h"
#include "game/core/rx_manager.h"
#include "game/maps/checkpoint_control.h"

namespace qv {

void TriggerPreloadCheckPoint::Reflect(Fields<TriggerPreloadCheckPoint>& f) {
    f.Field("checkPoint", &TriggerPreloadCheckPoint::checkPoint);
}

void TriggerPreloadCheckPoint::OnTriggerEnter(Collider& other) {
    if (isTrigger_ || other.object().tag() != "Player") return;
    // Set before publishing, so another part of the bike entering later does not ask again.
    isTrigger_ = true;
    RxManager::preloadCheckpoint.Publish(checkPoint.Get());
    object().SetActive(false);
}

}  // namespace qv
