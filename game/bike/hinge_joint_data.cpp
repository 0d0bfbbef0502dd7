/*
 * Moves the anchor a fifth of the remaining gap per call: from 0 toward 10 it reaches 2, then 3.6.
 */
#include "game/bike/hinge_joint_data.h"

#include "engine/object.h"

namespace qv {

void HingeJointData::UpdateTarget() const {
    HingeJoint* j = joint.Get();
    Object* marker = target.Get();
    if (!j || !marker) return;
    Vec2 anchor = j->connectedAnchor;
    j->SetConnectedAnchor(anchor + (marker->local().position.xy() - anchor) * FOLLOW);
}

}  // namespace qv
