// What ObjectCanRotation and ObjectCanRotation2 share: a piece that turns to a set angle once the bike's body
// enters its trigger — a drawbridge that drops into place, a ramp that tips. The two are mirror images
// (counter-clockwise up to the angle, clockwise down to it). Each stops on the first step that finds it past
// the stop angle, after that step's turn has been asked for, so it comes to rest one step beyond.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"

namespace qv {

class TurnToAngle : public Component {
  public:
    static constexpr const char* TRIGGER_TAG = "Motor";

    float xoayToiGocBaoNhieu = 0.0f;  // deg, the angle at which the turn stops
    float tocDoXoay = 0.0f;           // deg/s
    Ref<Collider> cl;                 // switched off when the turn starts; if unset, looked up when it starts

    void OnStarted() override;
    void OnTriggerEnter(Collider& other) override;
    void FixedStep() override;

    bool turning() const { return xoay; }

  protected:
    // direction +1 turns counter-clockwise up to the angle, -1 clockwise down to it; anyColliderFallback lets
    // the lookup of `cl` take any collider of the object when it has no box collider.
    TurnToAngle(int direction, bool anyColliderFallback, const char* name)
        : direction_(direction), anyColliderFallback_(anyColliderFallback), name_(name) {}

    template <class T>
    static void ReflectTurn(Fields<T>& f) {
        f.Field("xoayToiGocBaoNhieu", static_cast<float T::*>(&TurnToAngle::xoayToiGocBaoNhieu), "deg");
        f.Field("tocDoXoay", static_cast<float T::*>(&TurnToAngle::tocDoXoay), "deg/s");
        f.Field("cl", static_cast<Ref<Collider> T::*>(&TurnToAngle::cl));
    }

  private:
    const int direction_;
    const bool anyColliderFallback_;
    const char* name_;
    Ref<Rigidbody> rb2D;
    bool xoay = false;
    bool warned_ = false;
};

}  // namespace qv
