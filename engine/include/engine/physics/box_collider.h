// A rectangle of `size` centred on `offset`, turned by `angle`.
#pragma once

#include "engine/physics/collider.h"

namespace qv {

class BoxCollider : public Collider {
  public:
    Vec2 size{1.0f, 1.0f};  // m
    float angle = 0.0f;     // deg, counter-clockwise about the offset

    template <class F>
    static void Reflect(F& f) {
        ReflectCollider(f);
        f.Field("size", &BoxCollider::size, "m");
        f.Field("angle", &BoxCollider::angle, "deg");
    }
    void SetSize(Vec2 s) {
        size = s;
        Rebuild();
    }
    void BuildShapes(ShapeBuilder& builder) override;
};

}  // namespace qv
