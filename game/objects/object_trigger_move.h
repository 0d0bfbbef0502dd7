// A piece that glides towards a target object once the bike enters its trigger area, and keeps following
// the target for the rest of the map. It moves its own transform (no rigid body drives it).
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"

namespace qv {

class ObjectTriggerMove : public Component {
  public:
    std::string TriggerWithWho;  // the entrant's tag
    Ref<Object> moveToThis;      // the target
    float speedMove = 0.0f;      // m/s
    bool isMoving = false;       // set in the editor to glide from the start

    template <class F>
    static void Reflect(F& f) {
        f.Field("TriggerWithWho", &ObjectTriggerMove::TriggerWithWho);
        f.Field("moveToThis", &ObjectTriggerMove::moveToThis);
        f.Field("speedMove", &ObjectTriggerMove::speedMove, "m/s");
        f.Field("isMoving", &ObjectTriggerMove::isMoving);
    }

    void OnTriggerEnter(Collider& other) override;
    void FixedStep() override;

  private:
    bool warned_ = false;
};

}  // namespace qv
