// A body that glides towards a marker by kinematic moves and follows it wherever it goes (a marker moved by
// another piece drags the platform along).
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"

namespace qv {

class MoveObjectScript : public Component {
  public:
    float speed = 0.0f;      // m/s
    Ref<Object> moveToThis;  // the marker

    template <class F>
    static void Reflect(F& f) {
        f.Field("speed", &MoveObjectScript::speed, "m/s");
        f.Field("moveToThis", &MoveObjectScript::moveToThis);
    }

    void OnCreated() override { startMove = true; }
    void OnEnabled() override { startMove = true; }
    void OnStarted() override;
    void FixedStep() override;

  private:
    bool startMove = false;
    Ref<Rigidbody> rb;
    bool warned_ = false;
};

}  // namespace qv
