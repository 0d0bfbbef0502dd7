// A plank that breaks under the rider: its pieces (held kinematic or static in the template) are released
// to physics at once, and the plank's object — pieces included — is removed timeDestroyWood seconds later.
// A plank without pieces ignores the rider and stays.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"
#include "engine/routine.h"

namespace qv {

class BrokenWood : public Component {
  public:
    static constexpr const char* TRIGGER_TAG = "Player";

    std::vector<Ref<Rigidbody>> listRigidbody;  // the pieces
    float timeDestroyWood = 0.5f;               // s of game time from the break to the removal

    template <class F>
    static void Reflect(F& f) {
        f.Field("listRigidbody", &BrokenWood::listRigidbody);
        f.Field("timeDestroyWood", &BrokenWood::timeDestroyWood, "s");
    }

    void OnTriggerEnter(Collider& other) override;

  private:
    Routine DesTroyWood();
};

}  // namespace qv
