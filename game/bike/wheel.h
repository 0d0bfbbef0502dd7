// A wheel's ground sensor: the controller reads whether the wheel touched anything during the last world
// step, and where.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics/collision.h"
#include "engine/reflection.h"

namespace qv {

class Wheel : public Component {
  public:
    // True when no contact of this wheel was reported since the controller's last step. The controller
    // sets it again after every step; a contact report during the world step clears it.
    bool isJump = true;
    // The first contact point of the last contact report.
    ContactPoint contact;

    template <class F>
    static void Reflect(F& f) {
        f.Field("isJump", &Wheel::isJump);
    }

    void OnCollisionStay(const Collision& collision) override;
};

}  // namespace qv
