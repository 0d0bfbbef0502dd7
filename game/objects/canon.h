// A cannon: when the rider enters its trigger it waits `delay` seconds of game time, then fires its ball
// out along the line from the barrel to the ball and shakes the camera. Every entry fires again — the same
// ball, from wherever it lies by then.
#pragma once

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/routine.h"

namespace qv {

class Canon : public Component {
  public:
    static constexpr const char* TRIGGER_TAG = "Player";

    Ref<Object> bulletX;  // the ball, with its rigid body; usually inactive until the shot
    Ref<Object> canon;    // the barrel
    float speed = 0.0f;   // N, for one physics step
    float delay = 0.0f;   // s of game time from the entry to the shot

    template <class F>
    static void Reflect(F& f) {
        f.Field("bulletX", &Canon::bulletX);
        f.Field("canon", &Canon::canon);
        f.Field("speed", &Canon::speed, "N");
        f.Field("delay", &Canon::delay, "s");
    }

    void OnTriggerEnter(Collider& other) override;

  private:
    Routine Fire();
};

}  // namespace qv
