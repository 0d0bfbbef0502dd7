/*
 * Bends a bone chain towards a target by cyclic coordinate descent. In LateFrame, Solve walks from
 * the end's parent up to this object, turning joints one by one, and repeats this for the set
 * number of passes. The end takes the target's angle last, as turning its parents would disturb
 * it.
 */
#include "game/bike/simple_ccd.h"

#include <cmath>

#include "engine/object.h"

namespace qv {
namespace {

float SignOf(float v) {
    return v < 0.0f ? -1.0f : 1.0f;  // zero counts as positive
}

}  // namespace

void SimpleCCD::OnStarted() {
    nodeCache_.clear();
    for (const auto& limit : angleLimits)
        if (Object* bone = limit.bone.Get()) nodeCache_.emplace(bone, limit);  // the first limit wins
}

void SimpleCCD::LateFrame() {
    Solve();
}

void SimpleCCD::Solve() {
    Object* goal = target.Get();
    Object* end = endTransform.Get();
    if (!goal || !end) return;
    for (int pass = 0; pass < iterations; ++pass) {
        for (Object* joint = end->parent(); joint; joint = joint->parent()) {
            RotateTowardsTarget(*joint);
            if (joint == &object()) break;
        }
    }
    end->SetAngle(goal->angle());
}

void SimpleCCD::RotateTowardsTarget(Object& joint) {
    Vec2 origin = joint.position().xy();
    Vec2 e = endTransform->position().xy() - origin;
    Vec2 t = target->position().xy() - origin;
    float lengths = e.Length() * t.Length();
    if (lengths <= 0.0f) return;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    float unsignedAngle = std::acos(Clamp(Dot(e, t) / lengths, -1.0f, 1.0f)) * kRadToDeg;
    const Object* top = &joint;
    while (top->parent()) top = top->parent();
    // With e (1, 0), t (0, 1), damping 0.5 and an unmirrored root, the turn is +45.
    float a = unsignedAngle * SignOf(Cross(e, t)) * SignOf(top->local().scale.x) * damping;
    float wanted = joint.angle() + a;
    if (auto it = nodeCache_.find(&joint); it != nodeCache_.end()) {
        float p = joint.parent() ? joint.parent()->angle() : 0.0f;
        // Folds the parent-relative angle into [0, 360) before clamping: wanted -10 under a parent
        // at 20 gives 330.
        float r = std::fmod(std::fabs(std::fmod(wanted - p, 360.0f) + 360.0f), 360.0f);
        wanted = Clamp(r, it->second.min, it->second.max) + p;
    }
    joint.SetAngle(wanted);
}

}  // namespace qv
