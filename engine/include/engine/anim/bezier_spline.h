// A curve made of cubic Bezier segments, for level pieces that ride it (platforms, saws).
//
// `points` are local to the spline's object and run point, control, control, point, control, control,
// point...: an open curve of n segments has 3n + 1 of them. A closed curve returns to its first point:
// either 3n points (the last segment ends on point 0) or 3n + 1 whose last point is taken to be the first.
// The parameter t runs from 0 at the start to 1 at the end of the whole curve, each segment taking an equal
// share; an open curve clamps t to 0..1, a closed one wraps it.
//
// In a template: {"type": "BezierSpline", "points": [[0, 0], [1, 2], [3, 2], [4, 0]], "closed": false}
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflection.h"

namespace qv {

class BezierSpline : public Component {
  public:
    std::vector<Vec3> points;
    bool closed = false;

    template <class F>
    static void Reflect(F& f) {
        f.Field("points", &BezierSpline::points, "m");
        f.Field("closed", &BezierSpline::closed);
    }

    int pointCount() const { return static_cast<int>(points.size()); }
    // Whole segments the points make (a malformed tail is ignored, with a logged error).
    int segmentCount() const;

    // World position at t.
    Vec3 GetPoint(float t) const;
    // World derivative dP/dt at t (metres per unit of t over the whole curve), and its direction.
    Vec3 GetVelocity(float t) const;
    Vec3 GetDirection(float t) const;
    // Approximate world length: chords of `samplesPerSegment` pieces per segment. Cost: that many points.
    float Length(int samplesPerSegment = 16) const;

  private:
    // The segment holding t and the parameter within it, 0..1. False when there is no whole segment.
    bool Locate(float t, int& segment, float& u) const;
    Vec3 ControlPoint(int segment, int k) const;  // k = 0..3
    Vec3 ToWorld(Vec3 local) const;
    Vec3 ToWorldVector(Vec3 local) const;

    mutable bool warned_ = false;
};

}  // namespace qv
