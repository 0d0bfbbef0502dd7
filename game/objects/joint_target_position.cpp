/*
 * Each physics step copies the marker's x and y into the joint's target.
 */
#include "game/objects/joint_target_position.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/target_joint.h"

namespace qv {

void JointTargetPosition::FixedStep() {
    Object* marker = target.Get();
    TargetJoint* pull = joint.Get();
    if (!marker || !pull) {
        // Logged once, as this branch runs on every step; both references are read afresh each
        // time, so the pull begins once they are set.
        if (!warned_)
            Log::Error("JointTargetPosition on '" + object().name() + "' needs " +
                       (marker ? "a joint" : "a target marker") + "; the joint's goal stays where it is");
        warned_ = true;
        return;
    }
    pull->SetTarget(marker->position().xy());
}

}  // namespace qv
