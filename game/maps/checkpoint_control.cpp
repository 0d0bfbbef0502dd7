#include "game/maps/checkpoint_control.h"

#include "engine/audio/audio_source.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/maps/trigger_preload_check_point.h"

namespace qv {

void CheckpointControl::OnCreated() {
    if (!cl)
        if (Collider* own = object().GetComponent<Collider>()) cl = own->refAs<Collider>();
}

void CheckpointControl::OnEnabled() {
    // A segment rebuilt on respawn brings its checkpoints back unpassed.
    SetCheckpoint(false);
    isTrigger_ = false;
}

void CheckpointControl::OnStarted() {
    if (TriggerPreloadCheckPoint* trigger = triggerPreloadCheckPoint.Get())
        trigger->checkPoint = refAs<CheckpointControl>();
    if (!pointSpawn) pointSpawn = object().ref();
}

void CheckpointControl::OnTriggerEnter(Collider& other) {
    if (isTrigger_ || other.object().tag() != "Player") return;
    // A wreck sliding on after the crash has not reached the checkpoint: the revived rider would start
    // there, past the part of the map the player failed.
    if (GameplayManager* gameplay = GameplayManager::Instance(); gameplay && gameplay->IsPlayerCrashed())
        return;
    SetCheckpoint(true);
    setTrueOrFalse(false);
    RxManager::saveCheckpoint.Publish(this);
    if (AudioSource* source = audio.Get()) source->Play();
}

void CheckpointControl::SetCheckpoint(bool passed) {
    isTrigger_ = passed;
    if (Object* look = daCheck.Get()) look->SetActive(passed);
    if (Object* look = chuaCheck.Get()) look->SetActive(!passed);
}

void CheckpointControl::setTrueOrFalse(bool enabled) {
    if (Collider* area = cl.Get()) area->SetEnabled(enabled);
}

void CheckpointControl::ResetCheckPoint() {
    setTrueOrFalse(true);
    if (TriggerPreloadCheckPoint* trigger = triggerPreloadCheckPoint.Get()) trigger->object().SetActive(true);
}

Vec3 CheckpointControl::SpawnPosition() const {
    if (Object* point = pointSpawn.Get()) return point->position();
    return object().position();
}

}  // namespace qv
