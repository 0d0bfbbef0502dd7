// A simple polygon (either winding). Convex polygons of up to 8 points become one Box2D shape; larger or
// concave ones are split into convex pieces. A self-intersecting or degenerate polygon is reported with the
// object's name and builds nothing.
#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace qv {

class PolygonCollider : public Collider {
  public:
    std::vector<Vec2> points;  // m, in the object's local frame, around `offset`

    template <class F>
    static void Reflect(F& f) {
        ReflectCollider(f);
        f.Field("points", &PolygonCollider::points, "m");
    }
    void SetPoints(std::vector<Vec2> p) {
        points = std::move(p);
        Rebuild();
    }
    void BuildShapes(ShapeBuilder& builder) override;

    // Splits a simple polygon into convex pieces of at most `maxVertices` points (ear clipping, then
    // merging neighbours while they stay convex). Returns false for fewer than 3 points, a zero area or a
    // self-intersection.
    static bool Decompose(const std::vector<Vec2>& polygon, int maxVertices,
                          std::vector<std::vector<Vec2>>& out);
};

}  // namespace qv
