// A body that rides a spline curve: once to the end, back and forth, or round and round a closed curve.
// The easing curve `velocity` maps the fraction of the pass to the spline parameter, so a platform can
// linger at the ends and hurry through the middle.
#pragma once

#include "engine/anim/animation_curve.h"
#include "engine/anim/bezier_spline.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"

namespace qv {

class Dichuyen : public Component {
  public:
    Ref<BezierSpline> bezierS;
    float timeMove = 1.0f;     // s for one pass along the curve
    float currentTime = 0.0f;  // s into the pass; 0 whenever the object is enabled
    bool huong = true;         // running towards the curve's end
    bool loop = true;          // an open curve: turn back at the ends (false: stop at the end)
    Ref<Rigidbody> rb;
    AnimationCurve velocity = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);  // pass fraction → parameter

    template <class F>
    static void Reflect(F& f) {
        f.Field("bezierS", &Dichuyen::bezierS);
        f.Field("timeMove", &Dichuyen::timeMove, "s");
        f.Field("currentTime", &Dichuyen::currentTime, "s");
        f.Field("huong", &Dichuyen::huong);
        f.Field("loop", &Dichuyen::loop);
        f.Field("rb", &Dichuyen::rb);
        f.Field("velocity", &Dichuyen::velocity);
    }

    void OnEnabled() override { currentTime = 0.0f; }
    void FixedStep() override;

    Vec3 lastPoint() const { return point; }

  private:
    Vec3 point;
    bool warned_ = false;
};

}  // namespace qv
