// Small value types of the drawing code: a 2D affine map (local units to pixels) and an axis-aligned
// rectangle.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math.h"

namespace qv {

// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine2 {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // This map after `inner`: (*this * inner).Apply(p) == Apply(inner.Apply(p)).
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    // The mean length one local unit takes after the map (for tessellation density and line widths).
    float MeanScale() const { return std::sqrt(std::fabs(Determinant())); }
    Affine2 Inverse() const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {};
        float id = 1.0f / det;
        Affine2 r{d * id, -b * id, -c * id, a * id, 0.0f, 0.0f};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }

    static Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Counter-clockwise by degrees (in a y-up space).
    static Affine2 Rotate(float degrees) {
        float cs = std::cos(degrees * kDegToRad), sn = std::sin(degrees * kDegToRad);
        return {cs, sn, -sn, cs, 0, 0};
    }
};

// An axis-aligned rectangle by its corners.
struct Rect2 {
    Vec2 min;
    Vec2 max;

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Overlaps(const Rect2& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y;
    }
    Rect2 Expanded(float margin) const { return {min - Vec2{margin, margin}, max + Vec2{margin, margin}}; }
    // The bounding rectangle of this rectangle after a map.
    Rect2 Transformed(const Affine2& m) const {
        Vec2 p[4] = {m.Apply(min), m.Apply({max.x, min.y}), m.Apply(max), m.Apply({min.x, max.y})};
        Rect2 r{p[0], p[0]};
        for (const Vec2& q : p) r.Include(q);
        return r;
    }
    void Include(Vec2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
};

}  // namespace qv
