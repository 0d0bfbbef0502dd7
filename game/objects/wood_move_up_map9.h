// A held plank released as the rider arrives and shoved upwards for one physics step.
#pragma once

#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class WoodMoveUpMap9 : public Component {
  public:
    static constexpr const char* TRIGGER_TAG = "Player";

    Ref<Object> wood;    // carries the plank's rigid body
    float speed = 0.0f;  // N, upwards, for one physics step

    template <class F>
    static void Reflect(F& f) {
        f.Field("wood", &WoodMoveUpMap9::wood);
        f.Field("speed", &WoodMoveUpMap9::speed, "N");
    }

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace qv
