// Starts a body spinning once the bike enters the trigger area. The rate is per physics step, not per
// second, so a spin looks the same at any frame rate.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"

namespace qv {

class ObjectTriggerRotation : public Component {
  public:
    std::string TriggerWithWho;  // the entrant's tag
    bool xoay = false;           // spinning; set in the editor to spin from the start
    float speed = 0.0f;          // deg per physics step, counter-clockwise
    Ref<Rigidbody> rbObject;     // the body spun

    template <class F>
    static void Reflect(F& f) {
        f.Field("TriggerWithWho", &ObjectTriggerRotation::TriggerWithWho);
        f.Field("xoay", &ObjectTriggerRotation::xoay);
        f.Field("speed", &ObjectTriggerRotation::speed, "deg/step");
        f.Field("rbObject", &ObjectTriggerRotation::rbObject);
    }

    void OnTriggerEnter(Collider& other) override;
    void FixedStep() override;

  private:
    bool warned_ = false;
};

}  // namespace qv
