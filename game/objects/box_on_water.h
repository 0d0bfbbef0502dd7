// Deadly water: the rider entering it crashes outright, whatever the trap layers say. Every entry reports
// again; the rider crashes only once.
#pragma once

#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class BoxOnWater : public Component {
  public:
    static constexpr const char* TRIGGER_TAG = "Player";

    static void Reflect(Fields<BoxOnWater>&) {}

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace qv
