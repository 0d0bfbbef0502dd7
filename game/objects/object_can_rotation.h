// A piece that turns up to a set angle (counter-clockwise) once the bike's body enters its trigger. If no
// collider is set to switch off, it takes its object's box collider, failing that any collider of the object.
#pragma once

#include "game/objects/turn_to_angle.h"

namespace qv {

class ObjectCanRotation : public TurnToAngle {
  public:
    ObjectCanRotation() : TurnToAngle(+1, true, "ObjectCanRotation") {}
    template <class F>
    static void Reflect(F& f) {
        ReflectTurn(f);
    }
};

}  // namespace qv
