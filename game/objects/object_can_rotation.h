// A piece that turns up to a set angle (counter-clockwise) once the bike's body enters its trigger: a
// drawbridge that drops into place, a ramp that tips. It stops on the first step that finds it past the stop
// angle, after that step's turn has been asked for, so it comes to rest one step beyond.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"

namespace qv {

class ObjectCanRotation : public Component {
  public:
    static constexpr const char* TRIGGER_TAG = "Motor";

    float xoayToiGocBaoNhieu = 0.0f;  // deg, the angle at which the turn stops
    float tocDoXoay = 0.0f;           // deg/s
    Ref<Collider> cl;  // switched off when the turn starts; if unset, looked up when it starts: the object's
                       // box collider, failing that any collider of the object

    static void Reflect(Fields<ObjectCanRotation>& f) {
        f.Field("xoayToiGocBaoNhieu", &ObjectCanRotation::xoayToiGocBaoNhieu, "deg");
        f.Field("tocDoXoay", &ObjectCanRotation::tocDoXoay, "deg/s");
        f.Field("cl", &ObjectCanRotation::cl);
    }

    void OnStarted() override;
    void OnTriggerEnter(Collider& other) override;
    void FixedStep() override;

    bool turning() const { return xoay; }

  private:
    Ref<Rigidbody> rb2D;
    bool xoay = false;
    bool warned_ = false;
};

}  // namespace qv
