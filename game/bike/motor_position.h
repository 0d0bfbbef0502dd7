// The joints that hold the bike together; the crash lets go of them and the bike falls apart.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/joint.h"
#include "engine/reflection.h"

namespace qv {

class MotorPosition : public Component {
  public:
    std::vector<Ref<Joint>> jointMoto;

    template <class F>
    static void Reflect(F& f) {
        f.Field("jointMoto", &MotorPosition::jointMoto);
    }

    // Enables or disables every joint of the list; missing joints are skipped.
    static void ActiveJoint(const std::vector<Ref<Joint>>& joints, bool isActive);
    void PlayerDie();
};

}  // namespace qv
