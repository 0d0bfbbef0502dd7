// A ball on a rope held still until the bike's frame arrives, then let swing.
#pragma once

#include "engine/component.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"

namespace qv {

class BallMap3Script : public Component {
  public:
    static constexpr const char* TRIGGER_TAG = "Motor";

    Ref<Rigidbody> rope;

    template <class F>
    static void Reflect(F& f) {
        f.Field("rope", &BallMap3Script::rope);
    }

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace qv
