// A TNT crate: the first entrant with the right tag lights the fuse; waitTime seconds of game time later the
// crate blows — every dynamic body in the blast circle is pushed by the explosion law, the explosion effect
// is taken from the object pool, the camera shakes — and the crate is gone. Later entries are ignored.
//
// armed → fuse lit ("IsTrigger" on the crate's animator) → exploded and inactive.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflection.h"
#include "engine/routine.h"

namespace qv {

class Animator;
class Rigidbody;
class Template;

class TNTScript : public Component {
  public:
    static constexpr const char* FUSE_PARAMETER = "IsTrigger";

    float force = 50.0f;            // N at the centre of the blast, for one physics step
    float radius = 5.0f;            // m
    float upliftModifer = 5.0f;     // m; the uplift is force × (1 − upliftModifer / radius)
    float waitTime = 0.0f;          // s of game time, the fuse
    std::string triggerWithWho;     // tag of the entrant that lights the fuse
    std::string efectTNTExplosion;  // resource path of the explosion effect, spawned from the object pool

    template <class F>
    static void Reflect(F& f) {
        f.Field("force", &TNTScript::force, "N");
        f.Field("radius", &TNTScript::radius, "m");
        f.Field("upliftModifer", &TNTScript::upliftModifer, "m");
        f.Field("waitTime", &TNTScript::waitTime, "s");
        f.Field("triggerWithWho", &TNTScript::triggerWithWho);
        f.Field("efectTNTExplosion", &TNTScript::efectTNTExplosion);
    }

    bool fuseLit() const { return isTrigger; }

    // The explosion law, as the crate uses it.
    void AddExplosionForce(Rigidbody& body, float explosionForce, Vec3 explosionPosition,
                           float explosionRadius, float upliftModifier);
    // Lights the fuse, first putting the crate at the given local position.
    void doExplosion(Vec3 position);

    void OnStarted() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    Routine waitAndExplode(float waitTime);
    Routine WaitAndDisable(float waitTime);

    Animator* animator = nullptr;
    bool isTrigger = false;
    std::shared_ptr<const Template> effect_;
};

}  // namespace qv
