// Puts the centre of mass of the body on this object at a marker: where the mass sits decides how the bike
// wheelies and how it turns in the air.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"

namespace qv {

class SetCenterMass : public Component {
  public:
    Ref<Object> centerMass;  // its local position (x, y) becomes the body's centre of mass

    template <class F>
    static void Reflect(F& f) {
        f.Field("centerMass", &SetCenterMass::centerMass);
    }

    void OnStarted() override;
};

}  // namespace qv
