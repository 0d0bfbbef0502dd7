/*
 * Runs a fuse and then a blast through two routines. The first tagged entry starts waitAndExplode,
 * by way of doExplosion, and then WaitAndDisable, both with the same waitTime. The blast gathers
 * the colliders in reach, spawns the effect, publishes the shake and pushes the bodies last.
 */
#include "game/objects/tnt_script.h"

#include "engine/anim/animator.h"
#include "engine/data/resources.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "game/core/rx_manager.h"
#include "game/objects/explosion_force.h"
#include "game/objects/smart_pool.h"

namespace qv {

void TNTScript::OnStarted() {
    animator = object().GetComponent<Animator>();
    isTrigger = false;
    // Loaded now rather than at the blast, so that the explosion frame does not read a file.
    if (!efectTNTExplosion.empty()) effect_ = Resources::Of(engine()).Load(efectTNTExplosion);
}

void TNTScript::OnTriggerEnter(Collider& other) {
    if (isTrigger || other.object().tag() != triggerWithWho) return;
    // Passing the crate's present local position leaves it where it stands.
    doExplosion(object().local().position);
    if (animator) animator->SetBool(FUSE_PARAMETER, true);
    // Has the same wait as the blast routine, which was started first; the crate is switched off
    // as part of the blast, not after a further delay.
    StartRoutine(WaitAndDisable(waitTime));
    // Set here and not in doExplosion, so a direct call to doExplosion leaves the crate still open
    // to a tagged entry.
    isTrigger = true;
}

void TNTScript::doExplosion(Vec3 position) {
    object().SetLocalPosition(position);
    StartRoutine(waitAndExplode(waitTime));
}

void TNTScript::AddExplosionForce(Rigidbody& body, float explosionForce, Vec3 explosionPosition,
                                  float explosionRadius, float upliftModifier) {
    ExplosionForce::AddExplosionForce(body, explosionForce, explosionPosition, explosionRadius,
                                      upliftModifier);
}

Routine TNTScript::waitAndExplode(float wait) {
    co_await WaitSeconds{wait};
    const Vec3 centre = object().position();
    std::vector<Collider*> reached;
    // Gathered before the effect is spawned and the shake published, so nothing those two bring in
    // is pushed. Without a physics world the list stays empty, yet the effect and the shake still
    // happen.
    if (PhysicsWorld* world = scene().physics()) reached = world->OverlapCircle(centre.xy(), radius);
    if (effect_)
        if (SmartPool* pool = SmartPool::Instance()) pool->Spawn(effect_, centre, {});
    RxManager::ShakeCamera.Publish(true);
    // A body with several colliders in the circle is pushed once for each of them.
    for (Collider* collider : reached) {
        if (collider->isDestroyed()) continue;  // removed by a listener of the shake
        auto* body = collider->object().GetComponent<Rigidbody>();
        if (!body || body->bodyType != RigidbodyType::Dynamic) continue;
        AddExplosionForce(*body, force, centre, radius, upliftModifer);
    }
}

Routine TNTScript::WaitAndDisable(float wait) {
    co_await WaitSeconds{wait};
    object().SetActive(false);
}

}  // namespace qv
