// A trigger a map may carry past its finish: the rider entering it raises the named event "Victory" on the
// scene's event manager. Nothing in the game listens to it today; content and tools may.
#pragma once

#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class Collider;

class NextMapControl : public Component {
  public:
    static constexpr const char* VICTORY_EVENT = "Victory";

    static void Reflect(Fields<NextMapControl>&) {}

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace qv
