// Turns a collider's shapes, given in its object's local frame, into fixtures on the host body: applies the
// object's world scale and its pose relative to the body.
#pragma once

#include <string>
#include <vector>

#include "physics_internal.h"

namespace qv {

class ShapeBuilder {
  public:
    ShapeBuilder(Collider& collider, b2Body& body, const b2FixtureDef& def, Vec2 scale, float angleDeg, Vec2 translation);

    // Object-local point to body-local point.
    Vec2 Map(Vec2 p) const;
    float ScaleRadius(float r) const;
    bool mirrored() const { return scale_.x * scale_.y < 0.0f; }

    void AddCircle(Vec2 center, float radius);
    void AddConvex(const std::vector<Vec2>& localPoints);  // 3..8 points, convex
    void AddBox(Vec2 halfExtents, Vec2 center, float angleDeg);
    void AddTwoSidedEdge(Vec2 a, Vec2 b);
    void AddChain(const std::vector<Vec2>& bodyPoints, bool loop);  // already mapped
    // Logs a data problem about this collider.
    void Error(const std::string& problem) const;

  private:
    void Add(const b2Shape& shape);
    Collider& collider_;
    b2Body& body_;
    b2FixtureDef def_;
    Vec2 scale_;
    float c_, s_;
    Vec2 t_;
};

}  // namespace qv
