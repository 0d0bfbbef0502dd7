// A checkpoint of a map segment: passing the k-th checkpoint leads into segment k, and a respawned rider is
// placed at its `pointSpawn`. Passing it is reported once on `saveCheckpoint`; its preload trigger, placed
// ahead of it, has already asked for the segment behind it.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/physics/collider.h"
#include "engine/reflection.h"
#include "game/maps/trigger_preload_check_point.h"

namespace qv {

class CheckpointControl : public Component {
  public:
    Ref<Object> pointSpawn;                                  // the checkpoint itself when unset
    Ref<TriggerPreloadCheckPoint> triggerPreloadCheckPoint;  // the preload trigger of this checkpoint
    Ref<Object> chuaCheck;                                   // the look of a checkpoint not yet passed
    Ref<Object> daCheck;                                     // the look of a passed checkpoint
    Ref<AudioSource> audio;                                  // played when passed
    Ref<Collider> cl;  // the trigger area; this object's collider when unset

    template <class F>
    static void Reflect(F& f) {
        f.Field("pointSpawn", &CheckpointControl::pointSpawn);
        f.Field("triggerPreloadCheckPoint", &CheckpointControl::triggerPreloadCheckPoint);
        f.Field("chuaCheck", &CheckpointControl::chuaCheck);
        f.Field("daCheck", &CheckpointControl::daCheck);
        f.Field("audio", &CheckpointControl::audio);
        f.Field("cl", &CheckpointControl::cl);
    }

    void OnCreated() override;
    void OnEnabled() override;
    void OnStarted() override;
    void OnTriggerEnter(Collider& other) override;

    void SetCheckpoint(bool passed);
    // Enables or disables the trigger area.
    void setTrueOrFalse(bool enabled);
    // Armed again: the area on, the preload trigger's object active.
    void ResetCheckPoint();

    bool isTrigger() const { return isTrigger_; }
    // World position a respawned rider starts from.
    Vec3 SpawnPosition() const;

  private:
    bool isTrigger_ = false;  // passed
};

}  // namespace qv
