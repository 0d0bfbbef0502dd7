// A platform that shuttles between where it stands and a marker, pausing at each end: it glides to the
// marker, waits, the marker is put back at the start, it glides home, waits, and so on for the whole ride.
// The body moves by kinematic moves, so it carries and pushes whatever stands on it.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"

namespace qv {

class ObjectMoveAndBack : public Component {
  public:
    float speed = 0.0f;                  // m/s
    bool startMove = false;              // shuttling; set whenever the object is enabled
    Ref<Object> moveToThis;              // the marker, expected at the platform's depth
    float timeBackToOldPosition = 2.0f;  // s of pause at either end

    template <class F>
    static void Reflect(F& f) {
        ReflectShuttle(f);
    }

    void OnEnabled() override;
    void OnStarted() override;
    void FixedStep() override;

    // After `waitTime` seconds of game time the marker goes to the far end (BackToOldPos) or to the start
    // (BackToNewPos).
    Routine BackToOldPos(float waitTime);
    Routine BackToNewPos(float waitTime);

  protected:
    template <class T>
    static void ReflectShuttle(Fields<T>& f) {
        f.Field("speed", static_cast<float T::*>(&ObjectMoveAndBack::speed), "m/s");
        f.Field("startMove", static_cast<bool T::*>(&ObjectMoveAndBack::startMove));
        f.Field("moveToThis", static_cast<Ref<Object> T::*>(&ObjectMoveAndBack::moveToThis));
        f.Field("timeBackToOldPosition", static_cast<float T::*>(&ObjectMoveAndBack::timeBackToOldPosition),
                "s");
    }
    void FindShuttleEnds();
    const char* typeLabel() const;

    Ref<Rigidbody> rb;
    Vec3 oldPos;  // the platform's own position when it started
    Vec3 newPos;  // the marker's position then

  private:
    bool warned_ = false;
};

}  // namespace qv
