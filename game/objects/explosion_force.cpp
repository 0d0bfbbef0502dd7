#include "game/objects/explosion_force.h"

#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace qv {

void ExplosionForce::Explosion(PhysicsWorld& world, const ExplosionForceData& data) {
    Explosion(world, data.position, data.radius, data.force, data.layerMask, data.upliftModifer);
}

void ExplosionForce::Explosion(PhysicsWorld& world, Vec3 position, float radius, float force,
                               uint32_t layerMask, float upliftModifer) {
    // Pushing happens after the query: a force never changes what the query found.
    for (Collider* collider : world.OverlapCircle(position.xy(), radius, layerMask)) {
        // The body on the collider's own object: a collider on a child of a compound body does not push
        // its parent a second time.
        auto* body = collider->object().GetComponent<Rigidbody>();
        if (!body || body->bodyType != RigidbodyType::Dynamic) continue;
        AddExplosionForce(*body, force, position, radius, upliftModifer);
    }
}

void ExplosionForce::AddExplosionForce(Rigidbody& body, float explosionForce, Vec3 explosionPosition,
                                       float explosionRadius, float upliftModifier) {
    if (explosionRadius <= 0.0f) return;  // a blast of no size reaches nothing
    Vec3 d = body.object().position() - explosionPosition;
    float dist = d.Length();
    Vec3 dir = dist > 0.0f ? d * (1.0f / dist) : Vec3{};
    float falloff = 1.0f - dist / explosionRadius;
    body.AddForce(Vec2{dir.x, dir.y} * (explosionForce * falloff));
    if (upliftModifier != 0.0f)
        body.AddForce(Vec2{0.0f, 1.0f} * (explosionForce * (1.0f - upliftModifier / explosionRadius)));
}

}  // namespace qv
