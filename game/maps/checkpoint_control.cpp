#include "game/maps/checkpoint_control.h"

#include "engine/object.h"

namespace qv {

void CheckpointControl::OnStarted() {
    if (!pointSpawn) pointSpawn = object().ref();
}

Vec3 CheckpointControl::SpawnPosition() const {
    if (Object* point = pointSpawn.Get()) return point->position();
    return object().position();
}

}  // namespace qv
