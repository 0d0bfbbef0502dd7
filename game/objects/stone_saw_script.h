// A stone wheel shoved sideways once every time its object is switched on (the map activates it as the
// rider comes near, so it rolls at the bike).
#pragma once

#include "engine/component.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"

namespace qv {

class StoneSawScript : public Component {
  public:
    float speedStone = 0.0f;  // N, horizontal, for one physics step; positive is to the right
    Ref<Rigidbody> rb;

    template <class F>
    static void Reflect(F& f) {
        f.Field("speedStone", &StoneSawScript::speedStone, "N");
        f.Field("rb", &StoneSawScript::rb);
    }

    void OnEnabled() override;
};

}  // namespace qv
