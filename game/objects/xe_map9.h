// A held cart released as the rider arrives and sent rolling to the right at a set speed; physics takes it
// from there.
#pragma once

#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class XeMap9 : public Component {
  public:
    static constexpr const char* TRIGGER_TAG = "Player";

    Ref<Object> xe;      // carries the cart's rigid body
    float speed = 0.0f;  // m/s to the right at the release

    template <class F>
    static void Reflect(F& f) {
        f.Field("xe", &XeMap9::xe);
        f.Field("speed", &XeMap9::speed, "m/s");
    }

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace qv
