// The trigger ahead of a checkpoint: the first time the rider passes it, the map starts loading the segment
// that lies behind that checkpoint, so it is there before the rider arrives. It fires once, then switches
// its own object off.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"

namespace qv {

class CheckpointControl;
class Collider;

class TriggerPreloadCheckPoint : public Component {
  public:
    Ref<CheckpointControl> checkPoint;  // filled in by that checkpoint when it starts

    // Out of line: the checkpoint and its trigger refer to each other.
    static void Reflect(Fields<TriggerPreloadCheckPoint>& f);

    void OnCreated() override { isTrigger_ = false; }
    void OnTriggerEnter(Collider& other) override;

    bool isTrigger() const { return isTrigger_; }

  private:
    bool isTrigger_ = false;  // already fired
};

}  // namespace qv
