// Small pieces of motion shared by the level objects that glide, shuttle and follow markers.
#pragma once

#include "engine/math.h"

namespace qv {

// From `current` towards `target` by at most `maxDistance`, landing exactly on the target when it is within
// reach (so that callers may compare the result with the target) and never overshooting. In three
// dimensions: a target at another depth is part of the distance.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 d = target - current;
    float distance = d.Length();
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + d * (maxDistance / distance);
}

// Positions count as the same place when they are closer than this: a marker put back at a remembered
// point goes through its parent's transform and may come back a rounding error away.
constexpr float SAME_PLACE_DISTANCE = 1e-5f;

inline bool SamePlace(Vec3 a, Vec3 b) {
    Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < SAME_PLACE_DISTANCE * SAME_PLACE_DISTANCE;
}

}  // namespace qv
