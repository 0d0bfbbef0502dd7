// A saw held out of the simulation until the rider enters the trigger, then thrown away from a marker
// object and left to physics. Reacts once: its own box collider is switched off by the throw.
#pragma once

#include "engine/component.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"

namespace qv {

class BoxCollider;

class TriggerSawMoveUpMap9 : public Component {
  public:
    static constexpr const char* TRIGGER_TAG = "Player";

    Ref<Rigidbody> SawMap9;
    Ref<Object> NTN;        // the saw is thrown straight away from this object
    float speedSaw = 0.0f;  // N, for one physics step

    template <class F>
    static void Reflect(F& f) {
        f.Field("SawMap9", &TriggerSawMoveUpMap9::SawMap9);
        f.Field("NTN", &TriggerSawMoveUpMap9::NTN);
        f.Field("speedSaw", &TriggerSawMoveUpMap9::speedSaw, "N");
    }

    void OnCreated() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    BoxCollider* col = nullptr;
};

}  // namespace qv
