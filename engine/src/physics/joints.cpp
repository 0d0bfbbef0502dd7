/*
 * Keeps the Box2D joints behind the joint components in step with their settings and bodies.
 * Enabling a joint tries to build it at once; when a body is not ready, the joint is queued in its
 * world and tried again at the start of the next step. Setters store the new value first and touch
 * Box2D only while joint_ is set, so a value given before the build is picked up by CreateJoint.
 * Components hold angles in degrees and Box2D in radians, so values are converted on the way in
 * and out.
 */
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/target_joint.h"
#include "engine/scene.h"
#include "physics_internal.h"

namespace qv {

// --- Joint -----------------------------------------------------------------------------------------------

Joint::~Joint() {
    DestroyJoint();
}

Rigidbody* Joint::body() const {
    return object().GetComponent<Rigidbody>();
}

void Joint::OnEnabled() {
    world_ = object().scene().physics();
    if (!TryBuild()) QueueRebuild();
}

void Joint::OnDisabled() {
    DestroyJoint();
}

void Joint::OnDestroyed() {
    DestroyJoint();
}

void Joint::OnSceneChanged(Scene& /*from*/, Scene& to) {
    // Must come before world_ changes: DestroyJoint goes through world_, and the joint belongs to
    // the old scene's world.
    DestroyJoint();
    world_ = to.physics();
    // The bodies may not have moved yet (they follow in tree order): build before the next step.
    if (isActiveAndEnabled()) QueueRebuild();
}

void Joint::Rebuild() {
    DestroyJoint();
    if (isActiveAndEnabled() && !TryBuild()) QueueRebuild();
}

void Joint::QueueRebuild() {
    if (world_) world_->impl().QueueJoint(*this);
}

// Returns false only when a body is not ready or lives in another world, which tells the caller to
// queue a retry. True means there is nothing left to wait for, which includes a scene without
// physics.
bool Joint::TryBuild() {
    if (joint_) return true;
    world_ = object().scene().physics();
    if (!world_) return true;  // nothing to build in a scene without physics
    Rigidbody* own = body();
    if (!own || !own->hasBody() || own->world() != world_) return false;
    b2Body* other = world_->impl().ground;
    if (connectedBody) {
        Rigidbody* c = connectedBody.Get();
        if (!c->hasBody() || c->world() != world_) return false;
        other = c->body();
    }
    joint_ = CreateJoint(world_->impl().world, *own->body(), *other);
    // Lets SayGoodbye find this component when Box2D destroys the joint together with one of its
    // bodies.
    if (joint_) joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    return true;
}

void Joint::DestroyJoint() {
    if (joint_ && world_) world_->impl().world.DestroyJoint(joint_);
    joint_ = nullptr;
}

// Box2D is already freeing the joint here, so the pointer is only dropped; destroying it again
// would be a double free.
void Joint::OnJointLost() {
    joint_ = nullptr;
    if (!isDestroyed() && isActiveAndEnabled()) QueueRebuild();
}

// --- HingeJoint ------------------------------------------------------------------------------------------

namespace {
// b2RevoluteJoint has no setter for its anchors; a pointer to the protected member reaches it without a
// rebuild (which would lose the warm-started impulses every step while the rider's pose is steered).
struct RevoluteAnchors : b2RevoluteJoint {
    static constexpr b2Vec2 b2RevoluteJoint::*anchorB = &RevoluteAnchors::m_localAnchorB;
};
}  // namespace

b2Joint* HingeJoint::CreateJoint(b2World& world, b2Body& own, b2Body& other) {
    Vec2 worldAnchor = object().TransformPoint(anchor);
    Rigidbody* connected = connectedBody.Get();
    // The connected anchor is local to the connected object, or a world point when there is none.
    if (autoConfigureConnectedAnchor)
        connectedAnchor = connected ? connected->object().InverseTransformPoint(worldAnchor) : worldAnchor;
    Vec2 worldB = connected ? connected->object().TransformPoint(connectedAnchor) : connectedAnchor;
    b2RevoluteJointDef def;
    def.bodyA = &own;
    def.bodyB = &other;
    def.localAnchorA = own.GetLocalPoint(ToB2(worldAnchor));
    def.localAnchorB = other.GetLocalPoint(ToB2(worldB));
    // Makes the pose at build time the zero angle, from which the limits are measured. With own at
    // 30 degrees and other at 90, the reference is 60 and the joint angle starts at 90 - 30 - 60 =
    // 0. A rebuild sets a new zero.
    def.referenceAngle = other.GetAngle() - own.GetAngle();
    def.collideConnected = enableCollision;
    def.enableMotor = useMotor;
    def.motorSpeed = motor.motorSpeed * kDegToRad;
    def.maxMotorTorque = motor.maxMotorTorque;
    def.enableLimit = useLimits;
    def.lowerAngle = limits.min * kDegToRad;
    def.upperAngle = limits.max * kDegToRad;
    return world.CreateJoint(&def);
}

float HingeJoint::jointAngle() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kRadToDeg : 0.0f;
}

float HingeJoint::jointSpeed() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointSpeed() * kRadToDeg : 0.0f;
}

// Box2D takes the inverse step: 0.02 s is passed as 50. A step of zero gives 0 instead of a
// division by zero.
float HingeJoint::motorTorque(float stepSeconds) const {
    return joint_ && stepSeconds > 0 ? static_cast<b2RevoluteJoint*>(joint_)->GetMotorTorque(1.0f / stepSeconds)
                                     : 0.0f;
}

void HingeJoint::SetUseMotor(bool v) {
    useMotor = v;
    if (joint_) static_cast<b2RevoluteJoint*>(joint_)->EnableMotor(v);
}

void HingeJoint::SetMotor(const JointMotor& m) {
    motor = m;
    if (!joint_) return;
    auto* j = static_cast<b2RevoluteJoint*>(joint_);
    j->SetMotorSpeed(m.motorSpeed * kDegToRad);
    j->SetMaxMotorTorque(m.maxMotorTorque);
}

void HingeJoint::SetUseLimits(bool v) {
    useLimits = v;
    if (joint_) static_cast<b2RevoluteJoint*>(joint_)->EnableLimit(v);
}

void HingeJoint::SetLimits(const JointAngleLimits& l) {
    limits = l;
    if (joint_) static_cast<b2RevoluteJoint*>(joint_)->SetLimits(l.min * kDegToRad, l.max * kDegToRad);
}

void HingeJoint::SetConnectedAnchor(Vec2 p) {
    connectedAnchor = p;
    // Otherwise the next build would overwrite p with the automatic anchor.
    autoConfigureConnectedAnchor = false;
    if (!joint_) return;
    Rigidbody* connected = connectedBody.Get();
    Vec2 worldB = connected ? connected->object().TransformPoint(p) : p;
    b2Body* other = joint_->GetBodyB();
    static_cast<b2RevoluteJoint*>(joint_)->*RevoluteAnchors::anchorB = other->GetLocalPoint(ToB2(worldB));
    // Sleeping bodies are not solved, so without waking them the moved anchor would have no
    // effect.
    other->SetAwake(true);
    joint_->GetBodyA()->SetAwake(true);
}

// --- TargetJoint -----------------------------------------------------------------------------------------

b2Joint* TargetJoint::CreateJoint(b2World& world, b2Body& own, b2Body& other) {
    // A mouse joint pulls body B towards the target; the world's ground body stands in as body A.
    Vec2 worldAnchor = object().TransformPoint(anchor);
    if (autoConfigureTarget) target = worldAnchor;
    b2MouseJointDef def;
    def.bodyA = &other;  // the ground body unless connectedBody is set
    def.bodyB = &own;
    // Box2D derives the held point from the initial target, so the joint is created at the anchor
    // and only then aimed at the real target. Creating it at target would grab the body at the
    // wrong point.
    def.target = ToB2(worldAnchor);  // the point of the body the joint holds
    def.maxForce = maxForce;
    b2LinearStiffness(def.stiffness, def.damping, frequency, dampingRatio, def.bodyA, def.bodyB);
    auto* j = static_cast<b2MouseJoint*>(world.CreateJoint(&def));
    j->SetTarget(ToB2(target));
    return j;
}

void TargetJoint::SetTarget(Vec2 p) {
    target = p;
    autoConfigureTarget = false;
    if (joint_) static_cast<b2MouseJoint*>(joint_)->SetTarget(ToB2(p));
}

void TargetJoint::SetMaxForce(float n) {
    maxForce = n;
    if (joint_) static_cast<b2MouseJoint*>(joint_)->SetMaxForce(n);
}

void TargetJoint::SetSpring(float hz, float ratio) {
    frequency = hz;
    dampingRatio = ratio;
    if (!joint_) return;
    auto* j = static_cast<b2MouseJoint*>(joint_);
    float k, d;
    // Stiffness and damping depend on the masses of the bodies, so they are worked out again from
    // the live pair. At 1 Hz, a 2 kg body held from the ground gets about 2 * (2 * pi)^2 = 79 N/m.
    b2LinearStiffness(k, d, hz, ratio, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(k);
    j->SetDamping(d);
}

}  // namespace qv
