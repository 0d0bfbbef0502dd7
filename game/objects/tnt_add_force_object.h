// A piece of a crate held out of the simulation until the rider arrives, then flung straight away from the
// crate and left to physics. Reacts once: its own box collider is switched off by the throw.
#pragma once

#include "engine/component.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"

namespace qv {

class BoxCollider;

class TNTAddForceObject : public Component {
  public:
    static constexpr const char* TRIGGER_TAG = "Player";

    Ref<Rigidbody> rbObject;  // the piece
    Ref<Object> TNT;          // the crate the piece flies away from
    float force = 0.0f;       // N, for one physics step

    template <class F>
    static void Reflect(F& f) {
        f.Field("rbObject", &TNTAddForceObject::rbObject);
        f.Field("TNT", &TNTAddForceObject::TNT);
        f.Field("force", &TNTAddForceObject::force, "N");
    }

    void OnCreated() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    BoxCollider* col = nullptr;
};

}  // namespace qv
