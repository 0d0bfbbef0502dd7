// Switches a set of pieces off a while after the bike enters the trigger area (a bridge that gives way
// behind the rider).
#pragma once

#include "game/objects/trigger_switcher.h"

namespace qv {

class TriggerDeactive : public TriggerSwitcher {
  public:
    std::string tagTrigger = "Player";
    float waitTime = 0.0f;  // s of game time from the entry to the switch

    // No collider list: this one switches bodies, components and objects only.
    template <class F>
    static void Reflect(F& f) {
        f.Field("tagTrigger", &TriggerDeactive::tagTrigger);
        f.Field("waitTime", &TriggerDeactive::waitTime, "s");
        ReflectSwitchSet(f, false);
    }

    // Each counting entry starts a wait of its own.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace qv
