// Gives a pooled effect back to the pool `time` seconds of game time after each enabling. Disabled earlier,
// the wait is dropped; the next enabling waits the full time again.
#pragma once

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/routine.h"

namespace qv {

class DeSpawnByTime : public Component {
  public:
    float time = 1.0f;  // game seconds before the copy goes back

    template <class F>
    static void Reflect(F& f) {
        f.Field("time", &DeSpawnByTime::time, "s");
    }

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    Routine WaitAndDespawn();
};

}  // namespace qv
