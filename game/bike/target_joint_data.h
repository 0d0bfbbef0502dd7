// A target joint that chases a marker: holds the rider's head where the pose wants it.
#pragma once

#include "engine/handle.h"
#include "engine/physics/target_joint.h"
#include "engine/reflection.h"

namespace qv {

struct TargetJointData {
    Ref<Object> target;
    Ref<TargetJoint> joint;

    template <class F>
    static void Reflect(F& f) {
        f.Field("target", &TargetJointData::target);
        f.Field("joint", &TargetJointData::joint);
    }

    // The joint's world target := the marker's world position. Nothing without a joint or a marker.
    void UpdateTarget() const;
};

}  // namespace qv
