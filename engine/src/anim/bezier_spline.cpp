/*
 * Evaluates a chain of cubic Bezier curves, open or closed, whose points are local to the owning
 * object. segmentCount decides how many whole curves the points form, Locate turns t into a
 * segment and a place u within it, and ControlPoint fetches that segment's four points. Position
 * and velocity are computed in local space and converted to world space last. Direction and length
 * build on those two.
 */
#include "engine/anim/bezier_spline.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/object.h"

namespace qv {

// Open curves share their end points, so 7 points make 2 segments. A closed spline may leave out
// the repeated end: 6 points also make 2, the last one returning to point 0. Any other closed
// count is read like an open one.
int BezierSpline::segmentCount() const {
    const int n = pointCount();
    int segments = 0;
    bool malformed = false;
    if (closed && n >= 3 && n % 3 == 0) {
        segments = n / 3;
    } else {
        segments = n >= 4 ? (n - 1) / 3 : 0;
        // With 8 points, 7 % 3 leaves 1: two segments are used and the eighth point is ignored.
        // Zero or one point means no segments and is not reported.
        malformed = n > 1 && (n - 1) % 3 != 0;
    }
    if (malformed) {
        if (!warned_)  // the same bad spline is asked every frame
            Log::Error("BezierSpline on '" + object().name() + "': " + std::to_string(n) +
                       " points do not make whole segments (point, control, control, point...); the rest is "
                       "ignored");
        warned_ = true;
    }
    return segments;
}

// Needs a valid segment and k from 0 to 3. Closed with 6 points, segment 1 and k = 3 give index 6,
// past the end, so point 0. With 7 points index 6 exists, and the second test sends it to point 0.
Vec3 BezierSpline::ControlPoint(int segment, int k) const {
    const int n = pointCount();
    int index = segment * 3 + k;
    // Closing: the end of the last segment is point 0, whichever layout the points use.
    if (closed && (index >= n || (k == 3 && segment == segmentCount() - 1))) index = 0;
    return points[static_cast<size_t>(index)];
}

bool BezierSpline::Locate(float t, int& segment, float& u) const {
    const int segments = segmentCount();
    if (segments == 0) return false;
    if (closed) {
        // Wraps in both directions: 1.25 becomes 0.25 and -0.25 becomes 0.75.
        t -= std::floor(t);
    } else {
        t = Clamp01(t);
    }
    // With 3 segments, t = 0.5 scales to 1.5, which is segment 1 at u = 0.5.
    float scaled = t * static_cast<float>(segments);
    segment = static_cast<int>(scaled);
    // At t = 1 on an open spline the index would be one too far; stepping back makes u = 1, the
    // end of the last segment.
    if (segment >= segments) segment = segments - 1;
    u = scaled - static_cast<float>(segment);
    return true;
}

// Only x and y go through the object's transform; z is just offset by the object's z.
Vec3 BezierSpline::ToWorld(Vec3 local) const {
    const Object& o = object();
    return Vec3(o.TransformPoint(local.xy()), o.position().z + local.z);
}

Vec3 BezierSpline::ToWorldVector(Vec3 local) const {
    const Object& o = object();
    // Subtracting the transformed origin cancels the object's position, which must not affect a
    // velocity.
    Vec2 v = o.TransformPoint(local.xy()) - o.TransformPoint(Vec2{});
    return Vec3(v, local.z);
}

Vec3 BezierSpline::GetPoint(float t) const {
    int segment = 0;
    float u = 0.0f;
    // Without a whole segment the first point stands for the curve, or the object's position if
    // there are no points.
    if (!Locate(t, segment, u)) return points.empty() ? object().position() : ToWorld(points.front());
    const Vec3 p0 = ControlPoint(segment, 0), p1 = ControlPoint(segment, 1), p2 = ControlPoint(segment, 2),
               p3 = ControlPoint(segment, 3);
    // B(u) = (1-u)^3 p0 + 3(1-u)^2 u p1 + 3(1-u) u^2 p2 + u^3 p3
    const float v = 1.0f - u;
    const Vec3 local =
        p0 * (v * v * v) + p1 * (3.0f * v * v * u) + p2 * (3.0f * v * u * u) + p3 * (u * u * u);
    return ToWorld(local);
}

Vec3 BezierSpline::GetVelocity(float t) const {
    int segment = 0;
    float u = 0.0f;
    if (!Locate(t, segment, u)) return Vec3{};
    const Vec3 p0 = ControlPoint(segment, 0), p1 = ControlPoint(segment, 1), p2 = ControlPoint(segment, 2),
               p3 = ControlPoint(segment, 3);
    // B'(u) = 3(1-u)^2 (p1-p0) + 6(1-u)u (p2-p1) + 3u^2 (p3-p2); dt covers 1/segments of the curve.
    const float v = 1.0f - u;
    const Vec3 d = (p1 - p0) * (3.0f * v * v) + (p2 - p1) * (6.0f * v * u) + (p3 - p2) * (3.0f * u * u);
    return ToWorldVector(d * static_cast<float>(segmentCount()));
}

// Returns zero where the velocity vanishes, as when a control point lies on its end point, instead
// of dividing by zero.
Vec3 BezierSpline::GetDirection(float t) const {
    Vec3 v = GetVelocity(t);
    float len = v.Length();
    return len > 1e-9f ? v * (1.0f / len) : Vec3{};
}

// Adds up straight chords between samples, so curved parts come out slightly short; more samples
// bring it closer. Without segments there are no samples and the result is 0.
float BezierSpline::Length(int samplesPerSegment) const {
    const int segments = segmentCount();
    const int samples = std::max(1, samplesPerSegment) * segments;
    float length = 0.0f;
    Vec3 previous = GetPoint(0.0f);
    for (int i = 1; i <= samples; ++i) {
        // The end of a closed curve is its start; reach it without wrapping t back to 0 first.
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        Vec3 p = (closed && i == samples) ? GetPoint(0.0f) : GetPoint(t);
        length += Distance(previous, p);
        previous = p;
    }
    return length;
}

}  // namespace qv
