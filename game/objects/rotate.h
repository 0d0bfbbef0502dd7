// Art that turns about the vertical axis at a fixed rate (a coin-like sign, a spinning star), every
// rendered frame, in game time.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflection.h"

namespace qv {

class Rotate : public Component {
  public:
    static constexpr float SPEED = 100.0f;  // deg/s about the vertical axis

    static void Reflect(Fields<Rotate>&) {}

    void OnStarted() override;
    void Frame() override;

  private:
    Vec3 angle;  // deg, not wrapped
};

}  // namespace qv
