// Keeps a target joint's goal on a marker, so a body hangs from a point that another piece may move (a
// crate dragged along by a moving marker, springing behind it).
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/target_joint.h"
#include "engine/reflection.h"

namespace qv {

class JointTargetPosition : public Component {
  public:
    Ref<Object> target;  // the marker
    Ref<TargetJoint> joint;

    template <class F>
    static void Reflect(F& f) {
        f.Field("target", &JointTargetPosition::target);
        f.Field("joint", &JointTargetPosition::joint);
    }

    void FixedStep() override;

  private:
    bool warned_ = false;
};

}  // namespace qv
