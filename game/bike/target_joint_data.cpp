/*
 * Copies the marker's x and y into the joint at the moment of the call, so it has to be called
 * again whenever the marker moves.
 */
#include "game/bike/target_joint_data.h"

#include "engine/object.h"

namespace qv {

void TargetJointData::UpdateTarget() const {
    TargetJoint* j = joint.Get();
    Object* marker = target.Get();
    if (!j || !marker) return;
    j->SetTarget(marker->position().xy());
}

}  // namespace qv
