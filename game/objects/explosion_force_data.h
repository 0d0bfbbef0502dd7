// What a blast is: where it goes off, how far it reaches, how hard it pushes and what it pushes.
#pragma once

#include <cstdint>

#include "engine/math.h"
#include "engine/physics/physics_layers.h"
#include "engine/reflection.h"

namespace qv {

struct ExplosionForceData {
    Vec3 position;                    // m, the centre of the blast (the crash fills it in)
    float radius = 5.0f;              // m, the reach
    float force = 50.0f;              // N at the centre, applied for one step
    uint32_t layerMask = kAllLayers;  // bit n set: layer n is pushed
    float upliftModifer = 0.0f;       // m; 0 switches the uplift off, see ExplosionForce

    template <class F>
    static void Reflect(F& f) {
        f.Field("position", &ExplosionForceData::position, "m");
        f.Field("radius", &ExplosionForceData::radius, "m");
        f.Field("force", &ExplosionForceData::force, "N");
        f.Field("layerMask", &ExplosionForceData::layerMask);
        f.Field("upliftModifer", &ExplosionForceData::upliftModifer, "m");
    }
};

}  // namespace qv
