// Art without a body (an arrow, a sign) that glides towards a marker and follows it, moving its own
// transform.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"

namespace qv {

class ArrowMove : public Component {
  public:
    float speed = 0.0f;      // m/s
    Ref<Object> moveToThis;  // the marker

    template <class F>
    static void Reflect(F& f) {
        f.Field("speed", &ArrowMove::speed, "m/s");
        f.Field("moveToThis", &ArrowMove::moveToThis);
    }

    void OnEnabled() override { startMove = true; }
    void FixedStep() override;

  private:
    bool startMove = false;
    bool warned_ = false;
};

}  // namespace qv
