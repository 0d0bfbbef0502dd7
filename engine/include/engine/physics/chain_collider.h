// Terrain: a Box2D chain with smooth collision across its vertices (no ghost bumps). Chains are one-sided:
// an open chain collides on the LEFT of its walking direction from the first point to the last, so a ground
// profile authored from left to right holds what lies above it. A loop collides on its outside, whatever its
// winding. Points closer than 5 mm to the previous one are dropped.
#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace qv {

class ChainCollider : public Collider {
  public:
    std::vector<Vec2> points;  // m
    bool loop = false;

    template <class F>
    static void Reflect(F& f) {
        ReflectCollider(f);
        f.Field("points", &ChainCollider::points, "m");
        f.Field("loop", &ChainCollider::loop);
    }
    void SetPoints(std::vector<Vec2> p) {
        points = std::move(p);
        Rebuild();
    }
    void BuildShapes(ShapeBuilder& builder) override;
};

}  // namespace qv
