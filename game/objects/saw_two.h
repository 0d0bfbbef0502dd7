// A saw that rides a spline curve: back and forth along an open curve, round and round a closed one, one
// pass every timeMove seconds of game time. An easing curve maps the fraction of the pass (0..1) to the
// curve parameter, so the saw can dwell at the ends and rush through the middle. Moved every rendered frame
// as a kinematic move, so it pushes what it meets on the next physics step.
#pragma once

#include "engine/anim/animation_curve.h"
#include "engine/anim/bezier_spline.h"
#include "engine/component.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"

namespace qv {

class SawTwo : public Component {
  public:
    Ref<BezierSpline> bezierS;
    float timeMove = 1.0f;     // s for one pass along the whole curve
    float currentTime = 0.0f;  // s into the pass
    bool huong = true;         // running towards the curve's end
    Ref<Rigidbody> rb;
    AnimationCurve velocity = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    template <class F>
    static void Reflect(F& f) {
        f.Field("bezierS", &SawTwo::bezierS);
        f.Field("timeMove", &SawTwo::timeMove, "s");
        f.Field("currentTime", &SawTwo::currentTime, "s");
        f.Field("huong", &SawTwo::huong);
        f.Field("rb", &SawTwo::rb);
        f.Field("velocity", &SawTwo::velocity);
    }

    Vec3 lastPoint() const { return point; }

    void Frame() override;

  private:
    Vec3 point;
};

}  // namespace qv
