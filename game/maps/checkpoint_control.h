// A checkpoint of a map segment: passing the k-th checkpoint leads into segment k, and a respawned rider is
// placed at its `pointSpawn`.
//
// This is the part the map and the gameplay manager rely on (where a respawn puts the rider); the trigger,
// the passed and not-passed looks and the sound join it with the segment streaming.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/reflection.h"

namespace qv {

class CheckpointControl : public Component {
  public:
    Ref<Object> pointSpawn;  // where a respawned rider is placed; the checkpoint itself when unset

    static void Reflect(Fields<CheckpointControl>& f) {
        f.Field("pointSpawn", &CheckpointControl::pointSpawn);
    }

    void OnStarted() override;
    // World position a respawned rider starts from.
    Vec3 SpawnPosition() const;
};

}  // namespace qv
