// The mirror image of ObjectCanRotation: turns down to a set angle (clockwise) once the bike's body enters
// its trigger. If no collider is set to switch off, it takes only its object's box collider.
#pragma once

#include "game/objects/turn_to_angle.h"

namespace qv {

class ObjectCanRotation2 : public TurnToAngle {
  public:
    ObjectCanRotation2() : TurnToAngle(-1, false, "ObjectCanRotation2") {}
    template <class F>
    static void Reflect(F& f) {
        ReflectTurn(f);
    }
};

}  // namespace qv
