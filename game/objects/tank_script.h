// A tank parked on a slope, held until the bike's frame arrives and then let fall or roll under physics.
#pragma once

#include "engine/component.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"

namespace qv {

class TankScript : public Component {
  public:
    static constexpr const char* TRIGGER_TAG = "Motor";

    Ref<Rigidbody> tank;

    template <class F>
    static void Reflect(F& f) {
        f.Field("tank", &TankScript::tank);
    }

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace qv
