// Switches a set of pieces off `delay` seconds after the bike's body enters the trigger area (pieces that
// drop away once the rider has committed to a jump).
#pragma once

#include "game/objects/trigger_switcher.h"

namespace qv {

class OlympicDeactive : public TriggerSwitcher {
  public:
    std::string tagTrigger = "Motor";
    float delay = 0.0f;  // s of game time from the entry to the switch

    template <class F>
    static void Reflect(F& f) {
        f.Field("tagTrigger", &OlympicDeactive::tagTrigger);
        f.Field("delay", &OlympicDeactive::delay, "s");
        ReflectSwitchSet(f, true);
    }

    // Each counting entry starts a wait of its own; every one of them switches the set when it ends.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace qv
