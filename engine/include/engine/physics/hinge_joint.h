// A hinge: the own body and the connected body turn about one shared point, with an optional motor and
// optional angle limits. Joint angle, speed and motor speed are those of the connected body (or of the
// world) relative to the own body, counter-clockwise positive.
#pragma once

#include "engine/math.h"
#include "engine/physics/joint.h"

namespace qv {

struct JointMotor {
    float motorSpeed = 0.0f;          // deg/s
    float maxMotorTorque = 10000.0f;  // N·m
    template <class F>
    static void Reflect(F& f) {
        f.Field("motorSpeed", &JointMotor::motorSpeed, "deg/s");
        f.Field("maxMotorTorque", &JointMotor::maxMotorTorque, "N*m");
    }
};

struct JointAngleLimits {
    float min = 0.0f;  // deg
    float max = 0.0f;  // deg
    template <class F>
    static void Reflect(F& f) {
        f.Field("min", &JointAngleLimits::min, "deg");
        f.Field("max", &JointAngleLimits::max, "deg");
    }
};

class HingeJoint : public Joint {
  public:
    Vec2 anchor;                               // m, in this object's local frame
    Vec2 connectedAnchor;                      // m, in the connected object's local frame (world without one)
    bool autoConfigureConnectedAnchor = true;  // connectedAnchor := where `anchor` is when built
    bool useMotor = false;
    JointMotor motor;
    bool useLimits = false;
    JointAngleLimits limits;

    template <class F>
    static void Reflect(F& f) {
        ReflectJoint(f);
        f.Field("anchor", &HingeJoint::anchor, "m");
        f.Field("connectedAnchor", &HingeJoint::connectedAnchor, "m");
        f.Field("autoConfigureConnectedAnchor", &HingeJoint::autoConfigureConnectedAnchor);
        f.Field("useMotor", &HingeJoint::useMotor);
        f.Field("motor", &HingeJoint::motor);
        f.Field("useLimits", &HingeJoint::useLimits);
        f.Field("limits", &HingeJoint::limits);
    }

    float jointAngle() const;                    // deg
    float jointSpeed() const;                    // deg/s
    float motorTorque(float stepSeconds) const;  // N·m applied by the motor during the last step

    void SetUseMotor(bool value);
    void SetMotor(const JointMotor& motor);
    void SetUseLimits(bool value);
    void SetLimits(const JointAngleLimits& limits);
    // Moves the connected anchor without rebuilding the joint (the rider's pose steering does this).
    void SetConnectedAnchor(Vec2 localPoint);

  protected:
    b2Joint* CreateJoint(b2World& world, b2Body& own, b2Body& other) override;
};

}  // namespace qv
