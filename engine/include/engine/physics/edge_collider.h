// An open polyline of two-sided segments: hit from either side.
#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace qv {

class EdgeCollider : public Collider {
  public:
    std::vector<Vec2> points;  // m, at least two

    template <class F>
    static void Reflect(F& f) {
        ReflectCollider(f);
        f.Field("points", &EdgeCollider::points, "m");
    }
    void SetPoints(std::vector<Vec2> p) {
        points = std::move(p);
        Rebuild();
    }
    void BuildShapes(ShapeBuilder& builder) override;
};

}  // namespace qv
