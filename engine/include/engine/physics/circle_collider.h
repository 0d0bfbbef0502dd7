// A circle of `radius` centred on `offset`. Under uneven scale the larger axis scale is taken.
#pragma once

#include "engine/physics/collider.h"

namespace qv {

class CircleCollider : public Collider {
  public:
    float radius = 0.5f;  // m

    template <class F>
    static void Reflect(F& f) {
        ReflectCollider(f);
        f.Field("radius", &CircleCollider::radius, "m");
    }
    void SetRadius(float r) {
        radius = r;
        Rebuild();
    }
    void BuildShapes(ShapeBuilder& builder) override;
};

}  // namespace qv
