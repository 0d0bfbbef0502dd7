// The explosion law shared by the crash and the level's explosives.
//
// A body at distance d from the centre gets, once and as a continuous force for the coming step,
//     dir × F × (1 − d / R)          (falls linearly from F at the centre to 0 at the rim)
// and, when the uplift value u is not 0, an upward
//     F × (1 − u / R)                (the same for every body reached, whatever its distance).
// The first term turns negative beyond the rim: a body whose origin lies outside R while one of its
// colliders reaches into the circle is pulled inwards. Distances are 3D, so a depth difference counts too.
#pragma once

#include <cstdint>

#include "engine/math.h"
#include "game/objects/explosion_force_data.h"

namespace qv {

class PhysicsWorld;
class Rigidbody;

class ExplosionForce {
  public:
    ExplosionForce() = delete;

    static void Explosion(PhysicsWorld& world, const ExplosionForceData& data);
    // Pushes every dynamic body of `world` whose own object carries a collider overlapping the circle on
    // the layers of `layerMask`, once per such collider, in the world's (deterministic) query order.
    static void Explosion(PhysicsWorld& world, Vec3 position, float radius, float force, uint32_t layerMask,
                          float upliftModifer);
    // The law for one body.
    static void AddExplosionForce(Rigidbody& body, float explosionForce, Vec3 explosionPosition,
                                  float explosionRadius, float upliftModifier);
};

}  // namespace qv
