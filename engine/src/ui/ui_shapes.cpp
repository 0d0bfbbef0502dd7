/*
 * Builds vector shapes as triangles: Outline gives the points round a shape, and Fan, Ring and
 * Sweep turn such points into vertices and indices appended to two shared lists. Indices count
 * from the start of the shared vertex list, so several shapes can gather before Flush hands them
 * to the painter in one call. Angles start straight up and grow clockwise, with y pointing down
 * the screen.
 */
#include "ui_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {
namespace {

// The sines and cosines of the outlines' fixed angles, worked out once: the same values every frame.
struct Turns {
    Vec2 ellipse[UiShapes::ELLIPSE_SEGMENTS];        // (sin, cos) of each step round the ellipse
    Vec2 corners[4][UiShapes::CORNER_SEGMENTS + 1];  // (sin, cos) of each step round each corner
};

// The table is filled on the first call and only read after that.
const Turns& OutlineTurns() {
    static const Turns turns = [] {
        Turns t;
        for (int i = 0; i < UiShapes::ELLIPSE_SEGMENTS; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / UiShapes::ELLIPSE_SEGMENTS;
            t.ellipse[i] = {std::sin(a), std::cos(a)};
        }
        for (int corner = 0; corner < 4; ++corner)
            for (int i = 0; i <= UiShapes::CORNER_SEGMENTS; ++i) {
                // Each corner covers a quarter turn from where the one before ended: corner 1,
                // step 4 of 8 is (1 + 0.5) * 90 = 135 degrees.
                float a = (static_cast<float>(corner) + static_cast<float>(i) / UiShapes::CORNER_SEGMENTS) *
                          0.5f * kPi;
                t.corners[corner][i] = {std::sin(a), std::cos(a)};
            }
        return t;
    }();
    return turns;
}

}  // namespace

// The centre stays put and a side stops at zero: a width of 10 with d = -6 gives 0, not -2.
UiBox UiShapes::Grow(const UiBox& box, float d) {
    float w = std::max(0.0f, box.w + 2.0f * d), h = std::max(0.0f, box.h + 2.0f * d);
    Vec2 c = box.center();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

std::vector<Vec2> UiShapes::Outline(const UiBox& box, ImageShape shape, float radius) {
    std::vector<Vec2> points;
    const Turns& turns = OutlineTurns();
    if (shape == ImageShape::Circle) {
        Vec2 c = box.center();
        points.reserve(ELLIPSE_SEGMENTS);
        for (const Vec2& t : turns.ellipse)
            points.push_back({c.x + t.x * box.w * 0.5f, c.y - t.y * box.h * 0.5f});
        return points;
    }
    // At most half the shorter side, so that corners never overlap: a 100 by 40 box with radius 30
    // gets 20, and its short ends become half circles. Radius 0 still gives all 36 points, nine on
    // each corner, which keeps the count fixed.
    float r = std::clamp(radius, 0.0f, std::min(box.w, box.h) * 0.5f);
    // Corner centres clockwise from the top-right, each swept through a quarter turn.
    const Vec2 centres[4] = {{box.x + box.w - r, box.y + r},
                             {box.x + box.w - r, box.y + box.h - r},
                             {box.x + r, box.y + box.h - r},
                             {box.x + r, box.y + r}};
    points.reserve(4 * (CORNER_SEGMENTS + 1));
    for (int corner = 0; corner < 4; ++corner) {
        for (const Vec2& t : turns.corners[corner])
            points.push_back({centres[corner].x + t.x * r, centres[corner].y - t.y * r});
    }
    return points;
}

int UiShapes::Add(Vec2 p, Color c) {
    vertices_.push_back({p, c, {}});
    return static_cast<int>(vertices_.size()) - 1;
}

// `center` must see the whole outline in a straight line, or the triangles would overlap. The
// modulo closes the fan: with four points the last triangle joins point 3 to point 0.
void UiShapes::Fan(Vec2 center, const std::vector<Vec2>& outline, const std::function<Color(Vec2)>& color) {
    if (outline.size() < 3) return;
    int c = Add(center, color(center));
    int first = static_cast<int>(vertices_.size());
    for (Vec2 p : outline) Add(p, color(p));
    int n = static_cast<int>(outline.size());
    for (int i = 0; i < n; ++i) {
        indices_.push_back(c);
        indices_.push_back(first + i);
        indices_.push_back(first + (i + 1) % n);
    }
}

void UiShapes::Ring(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color outerColor,
                    Color innerColor) {
    // Points are paired by their index, so both outlines must also start at the same place and run
    // the same way round; unequal counts draw nothing.
    if (outer.size() != inner.size() || outer.size() < 3) return;
    int n = static_cast<int>(outer.size());
    int o = static_cast<int>(vertices_.size());
    for (Vec2 p : outer) Add(p, outerColor);
    int in = static_cast<int>(vertices_.size());
    for (Vec2 p : inner) Add(p, innerColor);
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        // Two triangles fill the quad between step i and step j of the two outlines.
        indices_.insert(indices_.end(), {o + i, o + j, in + j, o + i, in + j, in + i});
    }
}

void UiShapes::Sweep(Vec2 center, const std::vector<Vec2>& outline, float fraction,
                     const std::function<Color(Vec2)>& color) {
    fraction = Clamp01(fraction);
    if (fraction <= 0.0f || outline.size() < 3) return;
    // Rays from the centre meet the convex outline once; the nearest edge crossing is the boundary.
    auto boundary = [&](float angle) {
        Vec2 d{std::sin(angle), -std::cos(angle)};
        float best = std::numeric_limits<float>::max();
        size_t n = outline.size();
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = outline[i] - center, e = outline[(i + 1) % n] - outline[i];
            float denom = Cross(d, e);
            // Edges parallel to the ray have no single crossing, and the repeated points of a
            // square corner make edges of no length; both would divide by almost zero.
            if (std::fabs(denom) < 1e-9f) continue;
            // Solves center + d * t = outline[i] + e * s: t is the distance along the ray, s the
            // place on the edge from 0 to 1. The slack on s below keeps a ray through a corner
            // from slipping between its two edges.
            float t = Cross(a, e) / denom, s = Cross(a, d) / denom;
            if (t >= 0.0f && s >= -1e-4f && s <= 1.0f + 1e-4f) best = std::min(best, t);
        }
        return best == std::numeric_limits<float>::max() ? center : center + d * best;
    };
    // The steps follow the size of the sweep, a quarter turn taking 16 of 64, with two at least.
    // There is one more boundary point than steps, so the triangles need no wrap to the first
    // point, even for a full turn.
    int steps = std::max(2, static_cast<int>(std::ceil(ELLIPSE_SEGMENTS * fraction)));
    int c = Add(center, color(center));
    int first = static_cast<int>(vertices_.size());
    for (int i = 0; i <= steps; ++i) {
        Vec2 p = boundary(2.0f * kPi * fraction * static_cast<float>(i) / steps);
        Add(p, color(p));
    }
    for (int i = 0; i < steps; ++i) indices_.insert(indices_.end(), {c, first + i, first + i + 1});
}

void UiShapes::Flush(Painter& painter) {
    if (!indices_.empty())
        painter.DrawTriangles(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                              static_cast<int>(indices_.size()));
    // Both lists go together, since the indices of the next shape count from zero again.
    vertices_.clear();
    indices_.clear();
}

}  // namespace qv
