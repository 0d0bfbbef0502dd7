// A plank that vanishes a moment after the given entrant touches it (the rider gets a short grace before it
// drops away). Every entry starts its own wait; the first to end switches the plank off.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/routine.h"

namespace qv {

class WoodScript : public Component {
  public:
    std::string triggerWithWho;  // tag of the entrant that counts
    float timeToDisable = 0.0f;  // s of game time

    template <class F>
    static void Reflect(F& f) {
        f.Field("triggerWithWho", &WoodScript::triggerWithWho);
        f.Field("timeToDisable", &WoodScript::timeToDisable, "s");
    }

    void OnTriggerEnter(Collider& other) override;

  private:
    Routine WaitAndDisable(float waitTime);
};

}  // namespace qv
