// A hinge whose connected anchor is steered toward a marker: how the rider's upper body takes a pose.
#pragma once

#include "engine/handle.h"
#include "engine/physics/hinge_joint.h"
#include "engine/reflection.h"

namespace qv {

struct HingeJointData {
    // How much of the way to the marker the anchor moves per step: the pose eases in over a few steps
    // instead of snapping.
    static constexpr float FOLLOW = 0.2f;

    Ref<Object> target;  // a marker in the connected body's frame
    Ref<HingeJoint> joint;

    template <class F>
    static void Reflect(F& f) {
        f.Field("target", &HingeJointData::target);
        f.Field("joint", &HingeJointData::joint);
    }

    // anchor += FOLLOW × (marker's local position − anchor). Nothing without a joint or a marker.
    void UpdateTarget() const;
};

}  // namespace qv
