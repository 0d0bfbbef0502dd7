// Switches an effect object off one second of game time after each enabling. It does not give the object
// back to a pool.
#pragma once

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/routine.h"

namespace qv {

class DisableEfect : public Component {
  public:
    static constexpr float DELAY_SECONDS = 1.0f;

    static void Reflect(Fields<DisableEfect>&) {}

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    Routine WaitAndDisable();
};

}  // namespace qv
