// An object that spins in the picture plane at `speed` degrees per second of game time (a windmill, a
// rotating bar), every rendered frame. Negative speeds spin clockwise.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflection.h"

namespace qv {

class RotateZ : public Component {
  public:
    float speed = 0.0f;  // deg/s, counter-clockwise

    template <class F>
    static void Reflect(F& f) {
        f.Field("speed", &RotateZ::speed, "deg/s");
    }

    void OnStarted() override;
    void Frame() override;

  private:
    Vec3 angle;  // deg, not wrapped
};

}  // namespace qv
