// A surface material: how a collider's surface rubs and bounces.
#pragma once

#include "engine/reflection.h"

namespace qv {

struct PhysicsMaterial {
    float friction = 0.4f;    // Coulomb coefficient, mixed as sqrt(a * b)
    float bounciness = 0.0f;  // restitution 0..1, mixed as max(a, b)

    bool operator==(const PhysicsMaterial&) const = default;
    template <class F>
    static void Reflect(F& f) {
        f.Field("friction", &PhysicsMaterial::friction);
        f.Field("bounciness", &PhysicsMaterial::bounciness);
    }
};

}  // namespace qv
