/*
 * Switches the bike's joints off before PlayerManager sets off the blast, so the pieces can
 * separate.
 */
#include "game/bike/motor_position.h"

namespace qv {

void MotorPosition::ActiveJoint(const std::vector<Ref<Joint>>& joints, bool isActive) {
    for (const auto& joint : joints)
        if (Joint* j = joint.Get()) j->SetEnabled(isActive);
}

void MotorPosition::PlayerDie() {
    ActiveJoint(jointMoto, false);
}

}  // namespace qv
