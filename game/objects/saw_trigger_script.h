// A saw blade that spins in place, turned directly by a fixed angle every physics step.
#pragma once

#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class Rigidbody;

class SawTriggerScript : public Component {
  public:
    float speedRotation = 0.0f;  // deg per physics step, counter-clockwise

    template <class F>
    static void Reflect(F& f) {
        f.Field("speedRotation", &SawTriggerScript::speedRotation, "deg/step");
    }

    void OnCreated() override;
    void FixedStep() override;

  private:
    Rigidbody* rb = nullptr;
};

}  // namespace qv
