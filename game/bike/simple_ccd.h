// A limb solver (cyclic coordinate descent) on the root bone of a chain: bends the chain, joint by joint
// from the end up to this object, so that its end reaches a target; optional per-joint angle limits.
#pragma once

#include <map>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"

namespace qv {

struct CCDAngleLimit {
    Ref<Object> bone;  // the limited joint's object
    float min = 0.0f;  // deg, within [0, 360], relative to the parent bone
    float max = 360.0f;

    template <class F>
    static void Reflect(F& f) {
        f.Field("bone", &CCDAngleLimit::bone);
        f.Field("min", &CCDAngleLimit::min, "deg");
        f.Field("max", &CCDAngleLimit::max, "deg");
    }
};

class SimpleCCD : public Component {
  public:
    int iterations = 5;    // solver passes per frame
    float damping = 1.0f;  // share of the correcting turn applied per joint
    Ref<Object> target;
    Ref<Object> endTransform;
    std::vector<CCDAngleLimit> angleLimits;

    template <class F>
    static void Reflect(F& f) {
        f.Field("iterations", &SimpleCCD::iterations);
        f.Field("damping", &SimpleCCD::damping);
        f.Field("target", &SimpleCCD::target);
        f.Field("endTransform", &SimpleCCD::endTransform);
        f.Field("angleLimits", &SimpleCCD::angleLimits);
    }

    void OnStarted() override;
    // After the frame's animation has posed the bones.
    void LateFrame() override;
    void Solve();

  private:
    void RotateTowardsTarget(Object& joint);

    std::map<const Object*, CCDAngleLimit> nodeCache_;
};

}  // namespace qv
