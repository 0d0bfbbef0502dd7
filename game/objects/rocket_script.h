// A rocket pad: a wheel rolling onto it gets one spin of torque (counter-clockwise for positive values),
// every time it arrives.
#pragma once

#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class RocketScript : public Component {
  public:
    static constexpr const char* TRIGGER_TAG = "Wheel";

    float speed = 0.0f;  // N·m, for one physics step

    template <class F>
    static void Reflect(F& f) {
        f.Field("speed", &RocketScript::speed, "N*m");
    }

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace qv
