// Pulls a point of the own body (`anchor`) towards a world `target` like a damped spring of limited force
// (a Box2D mouse joint).
#pragma once

#include "engine/math.h"
#include "engine/physics/joint.h"

namespace qv {

class TargetJoint : public Joint {
  public:
    Vec2 anchor;                      // m, in this object's local frame
    Vec2 target;                      // m, world
    bool autoConfigureTarget = true;  // target := where the anchor is when built
    float maxForce = 1000.0f;         // N
    float frequency = 5.0f;           // Hz
    float dampingRatio = 1.0f;

    template <class F>
    static void Reflect(F& f) {
        ReflectJoint(f);
        f.Field("anchor", &TargetJoint::anchor, "m");
        f.Field("target", &TargetJoint::target, "m");
        f.Field("autoConfigureTarget", &TargetJoint::autoConfigureTarget);
        f.Field("maxForce", &TargetJoint::maxForce, "N");
        f.Field("frequency", &TargetJoint::frequency, "Hz");
        f.Field("dampingRatio", &TargetJoint::dampingRatio);
    }

    void SetTarget(Vec2 worldPoint);
    void SetMaxForce(float newtons);
    void SetSpring(float frequencyHz, float damping);

  protected:
    b2Joint* CreateJoint(b2World& world, b2Body& own, b2Body& other) override;
};

}  // namespace qv
