// Keeps a set of pieces in one state until the bike enters the trigger area, then flips them all at once:
// with the default, pieces wait out of the simulation, disabled and hidden until the rider arrives.
#pragma once

#include "game/objects/trigger_switcher.h"

namespace qv {

class TriggerActivePhysic : public TriggerSwitcher {
  public:
    bool isActiveOnTrigger = true;  // the state a counting entry switches the set to
    std::string tagTrigger = "Player";

    template <class F>
    static void Reflect(F& f) {
        f.Field("isActiveOnTrigger", &TriggerActivePhysic::isActiveOnTrigger);
        f.Field("tagTrigger", &TriggerActivePhysic::tagTrigger);
        ReflectSwitchSet(f, true);
    }

    // Every enabling puts the set back in its waiting state, even after it fired.
    void OnEnabled() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace qv
