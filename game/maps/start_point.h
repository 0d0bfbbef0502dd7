// The marker of a map's start: where the first rider of the map is placed.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/reflection.h"

namespace qv {

class StartPoint : public Component {
  public:
    Ref<Object> startPoint;  // where the rider is placed; this object itself when unset

    template <class F>
    static void Reflect(F& f) {
        f.Field("startPoint", &StartPoint::startPoint);
    }

    // World position of the start.
    Vec3 Position() const;
};

}  // namespace qv
