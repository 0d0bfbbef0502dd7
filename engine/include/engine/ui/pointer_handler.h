// A component that takes pointers the interface system routes to it: the topmost graphic under a pointer
// hands the press to the nearest handler on its object or above it.
#pragma once

#include "engine/math.h"

namespace qv {

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    // `canvasPoint` is in canvas units.
    virtual void OnPointerDown(int pointerId, Vec2 canvasPoint) = 0;
    // `overSelf`: the pointer was let go over this same handler (a click, for a button).
    virtual void OnPointerUp(int pointerId, Vec2 canvasPoint, bool overSelf) = 0;
};

}  // namespace qv
